#include "core/exam/create_outbin.h"

#include "core/exam/remaining_rows.h"
#include "core/store/database.h"
#include "core/store/question_columns.h"
#include "platform/random_source.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace examora
{

namespace
{

struct CandidateQuery {
    QString from; // FROM ... WHERE ..., category names as ? parameters
    QVariantList values;
};

const QString kJoin =
    QStringLiteral("FROM CATEGORIES INNER JOIN QUESTIONS ON CATEGORIES.KEY = QUESTIONS.CAT_KEY ");

// The question rows one selection starts from; none when neither option is chosen.
std::optional<CandidateQuery> candidates(const ExamChoice& c)
{
    if (c.useRandom) {
        if (c.randomCategory == kAllCategories)
            return CandidateQuery{QStringLiteral("FROM QUESTIONS "), {}};
        return CandidateQuery{kJoin + QStringLiteral("WHERE CATEGORIES.CATEGORY = ? "),
                              {c.randomCategory}};
    }
    if (c.useSelected) {
        if (c.selectedCategory == kAllCategories)
            return CandidateQuery{kJoin + QStringLiteral("WHERE (((QUESTIONS.INCLUDE)='1')) "), {}};
        return CandidateQuery{
            kJoin + QStringLiteral("WHERE QUESTIONS.INCLUDE = '1' AND CATEGORIES.CATEGORY = ? "),
            {c.selectedCategory}};
    }
    return std::nullopt;
}

// A JSON array of row ids, which json_each() turns back into rows in the array's order.
QString idList(const std::vector<qint64>& ids)
{
    QString list;
    list.reserve(qsizetype(ids.size()) * 8 + 2);
    list += QLatin1Char('[');
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            list += QLatin1Char(',');
        list += QString::number(ids[i]);
    }
    list += QLatin1Char(']');
    return list;
}

// Copies the candidates into the emptied TMP in query order: ascending MODIFIED, a question
// without one first, questions of equal time in the order they were added. Only the keys are
// sorted; the rows are then copied in that order. Returns their bank rows in that order.
std::vector<qint64> copyCandidates(Database& store, const CandidateQuery& query)
{
    std::vector<qint64> ids;
    {
        auto order = store.prepare(QStringLiteral("SELECT QUESTIONS.rowid ") + query.from +
                                   QStringLiteral("ORDER BY QUESTIONS.MODIFIED, QUESTIONS.rowid"));
        order.bind(query.values);
        while (order.step())
            ids.push_back(order.integer(0));
    }
    if (ids.empty())
        return ids;
    auto copy = store.prepare(QStringLiteral("INSERT INTO TMP (") + columnList(contentColumns()) +
                              QStringLiteral(") SELECT ") +
                              columnList(contentColumns(), QStringLiteral("QUESTIONS")) +
                              QStringLiteral(" FROM json_each(?) AS picked CROSS JOIN QUESTIONS "
                                             "ON QUESTIONS.rowid = picked.value "
                                             "ORDER BY picked.key"));
    copy.bindText(1, idList(ids));
    copy.run();
    return ids;
}

std::vector<qint64> tmpRowIds(Database& store)
{
    std::vector<qint64> ids;
    auto rows = store.prepare(QStringLiteral("SELECT rowid FROM TMP ORDER BY rowid"));
    while (rows.step())
        ids.push_back(rows.integer(0));
    return ids;
}

// Moves the drawn TMP rows into OUT_BIN in the order drawn, in one statement each way. A drawn
// row keeps the fourteen content columns, without CAT_KEY.
void moveDrawn(Database& store, const std::vector<qint64>& drawn)
{
    if (drawn.empty())
        return;
    QStringList fourteen;
    for (const QuestionColumn& c : contentColumns())
        if (QLatin1String(c.name) != QLatin1String("CAT_KEY"))
            fourteen << QString::fromLatin1(c.name);
    const QString list = idList(drawn);
    store.execute(QStringLiteral("INSERT INTO OUT_BIN (") + fourteen.join(QStringLiteral(", ")) +
                      QStringLiteral(") SELECT TMP.") + fourteen.join(QStringLiteral(", TMP.")) +
                      QStringLiteral(" FROM json_each(?) AS drawn CROSS JOIN TMP ON TMP.rowid = "
                                     "drawn.value ORDER BY drawn.key"),
                  {list});
    store.execute(QStringLiteral("DELETE FROM TMP WHERE rowid IN (SELECT value FROM json_each(?))"),
                  {list});
}

// Draws `draws` questions from TMP: each time the k-th of the remaining rows, k = Int(remaining
// * r + 1). Once none remains, the next draw fails with 3021 after the drawn ones are moved.
// Returns the positions drawn, in the order drawn, among TMP's rows.
std::vector<std::size_t> drawAtRandom(Database& store, RandomSource& random, qint64 draws)
{
    const std::vector<qint64> ids = tmpRowIds(store);
    RemainingRows remaining(ids.size());
    std::vector<qint64> drawn;
    std::vector<std::size_t> positions;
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
        positions.push_back(remaining.take(std::size_t(k)));
        drawn.push_back(ids[positions.back()]);
    }
    moveDrawn(store, drawn);
    if (exhausted)
        throw Error::noCurrentRecord();
    return positions;
}

void copyInOrder(Database& store)
{
    const QString all = columnList(contentColumns());
    store.execute(QStringLiteral("INSERT INTO OUT_BIN (") + all + QStringLiteral(") SELECT ") +
                  all + QStringLiteral(" FROM TMP ORDER BY rowid"));
}

// The store work of one selection; false when neither option is chosen. `chosen` receives the
// bank row of every question put into OUT_BIN, in exam order.
bool selectQuestions(Database& store, RandomSource& random, const ExamChoice& choice,
                     std::vector<qint64>& chosen)
{
    store.execute(QStringLiteral("DELETE FROM TMP"));
    store.execute(QStringLiteral("DELETE FROM OUT_BIN"));
    const auto query = candidates(choice);
    if (!query)
        return false;
    // Counted in full width: a bank may hold more questions than a 16-bit count reaches.
    const std::vector<qint64> candidates = copyCandidates(store, *query);
    const qint64 n = qint64(candidates.size());
    if (n == 0)
        throw Error::noCurrentRecord();
    if (choice.useRandom || choice.shuffle) {
        // TMP's rows stand in the candidates' order, so a position among them is one among
        // the candidates.
        for (const std::size_t p :
             drawAtRandom(store, random, choice.useRandom ? choice.questionCount : n))
            chosen.push_back(candidates[p]);
    } else {
        copyInOrder(store);
        chosen = candidates;
    }
    return true;
}

} // namespace

SelectionReport create_outbin(Database& store, RandomSource& random, const ExamChoice& choice)
{
    SelectionReport report;
    try {
        // One transaction for the whole selection, committed also after a failure: what was
        // written before it stays.
        Database::Transaction tx(store);
        try {
            if (!selectQuestions(store, random, choice, report.questionIds))
                report.outcome = SelectionReport::Outcome::NothingChosen;
        } catch (const Error& e) {
            report = {SelectionReport::Outcome::Failed, e, {}};
        }
        tx.commit();
    } catch (const Error& e) {
        if (!report.error)
            report = {SelectionReport::Outcome::Failed, e, {}};
    }
    return report;
}

} // namespace examora
