#include "core/exam/create_outbin.h"

#include "core/error.h"
#include "core/exam/remaining_rows.h"
#include "core/store/database.h"
#include "core/version.h"
#include "platform/prompt.h"
#include "platform/random_source.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace examora
{

namespace
{

// The fifteen columns a question keeps in TMP, in their order; OUT_BIN takes CAT_KEY only
// from the in-order copy.
const QStringList kFifteen = {"QUESTION",  "ANSWER",    "RESPONSEA",   "RESPONSEB", "RESPONSEC",
                              "RESPONSED", "RESPONSEE", "EXPLANATION", "CAT_KEY",   "QUESTION_TYPE",
                              "CHECK_A",   "CHECK_B",   "CHECK_C",     "CHECK_D",   "CHECK_E"};

QString columns(const QString& table, bool withCategoryKey)
{
    QStringList list;
    for (const QString& c : kFifteen)
        if (withCategoryKey || c != QLatin1String("CAT_KEY"))
            list << (table.isEmpty() ? c : table + QLatin1Char('.') + c);
    return list.join(QStringLiteral(", "));
}

struct CandidateQuery {
    QString from; // FROM ... WHERE ..., category names as ? parameters
    QVariantList values;
};

const QString kJoin =
    QStringLiteral("FROM CATEGORIES INNER JOIN QUESTIONS ON CATEGORIES.KEY = QUESTIONS.CAT_KEY ");

// The question rows one selection starts from; none when neither option is chosen.
std::optional<CandidateQuery> candidates(bool use_random, const QString& random_category,
                                         bool use_selected, const QString& selected_category)
{
    if (use_random) {
        if (random_category == kAllCategories)
            return CandidateQuery{QStringLiteral("FROM QUESTIONS "), {}};
        return CandidateQuery{kJoin + QStringLiteral("WHERE CATEGORIES.CATEGORY = ? "),
                              {random_category}};
    }
    if (use_selected) {
        if (selected_category == kAllCategories)
            return CandidateQuery{kJoin + QStringLiteral("WHERE (((QUESTIONS.INCLUDE)='1')) "), {}};
        return CandidateQuery{
            kJoin + QStringLiteral("WHERE QUESTIONS.INCLUDE = '1' AND CATEGORIES.CATEGORY = ? "),
            {selected_category}};
    }
    return std::nullopt;
}

// Copies the candidates into the emptied TMP in query order: ascending MODIFIED, a question
// without one first, questions of equal time in the order they were added. Returns how many.
qint64 copyCandidates(Database& store, const CandidateQuery& query)
{
    const QString sql = QStringLiteral("INSERT INTO TMP (") + columns({}, true) +
                        QStringLiteral(") SELECT ") + columns(QStringLiteral("QUESTIONS"), true) +
                        QLatin1Char(' ') + query.from +
                        QStringLiteral("ORDER BY QUESTIONS.MODIFIED, QUESTIONS.rowid");
    return store.execute(sql, query.values);
}

std::vector<qint64> tmpRowIds(Database& store)
{
    std::vector<qint64> ids;
    auto rows = store.openQuery(QStringLiteral("SELECT rowid FROM TMP ORDER BY rowid"));
    ids.reserve(size_t(rows->recordCount()));
    for (; !rows->eof(); rows->moveNext())
        ids.push_back(rows->value(0).toLongLong());
    return ids;
}

// Moves the drawn TMP rows into OUT_BIN in the order drawn, in one statement each way.
void moveDrawn(Database& store, const std::vector<qint64>& drawn)
{
    if (drawn.empty())
        return;
    QStringList ids;
    ids.reserve(qsizetype(drawn.size()));
    for (qint64 id : drawn)
        ids << QString::number(id);
    const QString list = QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']');
    store.execute(QStringLiteral("INSERT INTO OUT_BIN (") + columns({}, false) +
                      QStringLiteral(") SELECT ") + columns(QStringLiteral("TMP"), false) +
                      QStringLiteral(" FROM json_each(?) AS drawn INNER JOIN TMP ON TMP.rowid = "
                                     "drawn.value ORDER BY drawn.key"),
                  {list});
    store.execute(QStringLiteral("DELETE FROM TMP WHERE rowid IN (SELECT value FROM json_each(?))"),
                  {list});
}

// Draws `draws` questions from TMP: each time the k-th of the remaining rows, k = Int(remaining
// * r + 1). Once none remains, the next draw fails with 3021 after the drawn ones are moved.
void drawAtRandom(Database& store, RandomSource& random, qint64 draws)
{
    const std::vector<qint64> ids = tmpRowIds(store);
    RemainingRows remaining(ids.size());
    std::vector<qint64> drawn;
    bool exhausted = false;
    for (qint64 i = 0; i < draws; ++i) {
        const double r = random.next();
        if (remaining.count() == 0) {
            exhausted = true;
            break;
        }
        const double n = double(remaining.count());
        // A fused multiply-add can round n * r + 1 up to n + 1 for r just below 1.
        const double k = std::clamp(std::floor(n * r + 1.0), 1.0, n);
        drawn.push_back(ids[remaining.take(std::size_t(k))]);
    }
    moveDrawn(store, drawn);
    if (exhausted)
        throw Error::noCurrentRecord();
}

void copyInOrder(Database& store)
{
    store.execute(QStringLiteral("INSERT INTO OUT_BIN (") + columns({}, true) +
                  QStringLiteral(") SELECT ") + columns({}, true) +
                  QStringLiteral(" FROM TMP ORDER BY rowid"));
}

// The store work of one selection; false when neither option is chosen.
bool select_questions(Database& store, RandomSource& random, bool use_random,
                      const QString& random_category, int question_count, bool use_selected,
                      const QString& selected_category, bool shuffle_order)
{
    store.execute(QStringLiteral("DELETE FROM TMP"));
    store.execute(QStringLiteral("DELETE FROM OUT_BIN"));
    const auto query = candidates(use_random, random_category, use_selected, selected_category);
    if (!query)
        return false;
    // Counted in full width: a bank may hold more questions than a 16-bit count reaches.
    const qint64 n = copyCandidates(store, *query);
    if (n == 0)
        throw Error::noCurrentRecord();
    if (use_random)
        drawAtRandom(store, random, question_count);
    else if (shuffle_order)
        drawAtRandom(store, random, n);
    else
        copyInOrder(store);
    return true;
}

} // namespace

void create_outbin(Database& store, Prompt& prompt, RandomSource& random, bool use_random,
                   const QString& random_category, int question_count, bool use_selected,
                   const QString& selected_category, bool shuffle_order)
{
    bool chosen = true;
    std::optional<Error> failure;
    try {
        // One transaction for the whole selection, committed also after a failure: what was
        // written before it stays, and the box is not shown while the store is held.
        Database::Transaction tx(store);
        try {
            chosen = select_questions(store, random, use_random, random_category, question_count,
                                      use_selected, selected_category, shuffle_order);
        } catch (const Error& e) {
            failure = e;
        }
        tx.commit();
    } catch (const Error& e) {
        if (!failure)
            failure = e;
    }
    if (failure) {
        prompt.show(QString::number(failure->number()) + QLatin1Char(' ') + failure->description(),
                    kCriticalCaption, MessageIcon::Critical, MessageButtons::Ok);
    } else if (!chosen) {
        prompt.show(QStringLiteral("The create_outbin subroutine errored out because the initial "
                                   "sql statement was not set."),
                    kProgramTitle, MessageIcon::Critical, MessageButtons::Ok);
    }
}

} // namespace examora
