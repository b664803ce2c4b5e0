#include "core/exam/create_outbin.h"

#include "core/exam/remaining_rows.h"
#include "core/store/database.h"
#include "core/store/question_columns.h"
#include "platform/random_source.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <sqlite3.h>
#include <string>
#include <string_view>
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

// The bank row and MODIFIED of each candidate, noted by an SQL function of the copy's own
// statement as SQLite reads the rows (in whatever order it reads them), then put in the
// candidates' order here: the copy stays the only pass over the questions. MODIFIED is text
// or none (a STRICT TEXT column); should another value turn up, the rows are found again the
// slower way.
class CandidateRows
{
public:
    static constexpr const char* kFunction = "examora_candidate";

    explicit CandidateRows(sqlite3* db) : db_(db)
    {
        if (db_)
            sqlite3_create_function(db_, kFunction, 3, SQLITE_UTF8, this, note, nullptr, nullptr);
    }
    ~CandidateRows()
    {
        if (db_)
            sqlite3_create_function(db_, kFunction, 3, SQLITE_UTF8, nullptr, nullptr, nullptr,
                                    nullptr);
    }
    CandidateRows(const CandidateRows&) = delete;
    CandidateRows& operator=(const CandidateRows&) = delete;

    size_t count() const { return rows_.size(); }
    bool usable() const { return usable_; }

    // The bank rows in the candidates' order: ascending MODIFIED (compared as SQLite's BINARY
    // collation does, none first), then row id.
    std::vector<qint64> inOrder() const
    {
        std::vector<Row> rows = rows_;
        const auto text = [this](const Row& r) {
            return std::string_view(times_.data() + r.at, r.length);
        };
        std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
            if (a.none != b.none)
                return a.none;
            if (const int c = text(a).compare(text(b)); c != 0)
                return c < 0;
            return a.id < b.id;
        });
        std::vector<qint64> ids;
        ids.reserve(rows.size());
        for (const Row& r : rows)
            ids.push_back(r.id);
        return ids;
    }

private:
    struct Row {
        qint64 id;
        size_t at;
        int length;
        bool none;
    };

    // examora_candidate(rowid, MODIFIED, value): notes the row and gives back the value.
    static void note(sqlite3_context* context, int, sqlite3_value** values)
    {
        auto& self = *static_cast<CandidateRows*>(sqlite3_user_data(context));
        const int type = sqlite3_value_type(values[1]);
        if (type != SQLITE_NULL && type != SQLITE_TEXT)
            self.usable_ = false;
        try {
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(values[1]));
            const int length = text ? sqlite3_value_bytes(values[1]) : 0;
            self.rows_.push_back(
                {sqlite3_value_int64(values[0]), self.times_.size(), length, type == SQLITE_NULL});
            self.times_.append(text ? text : "", size_t(length));
        } catch (const std::bad_alloc&) {
            return sqlite3_result_error_nomem(context);
        }
        sqlite3_result_value(context, values[2]);
    }

    sqlite3* db_;
    std::vector<Row> rows_;
    std::string times_; // every MODIFIED one after the other
    bool usable_ = true;
};

// Copies the candidates into the emptied TMP in query order (ascending MODIFIED, a question
// without one first, questions of equal time in the order they were added) in one INSERT ...
// SELECT. Returns their bank rows in that order.
std::vector<qint64> copyCandidates(Database& store, const CandidateQuery& query)
{
    // Registered before the statement is prepared, which looks the function up.
    CandidateRows rows(store.handle());
    QStringList columns;
    for (const QuestionColumn& c : contentColumns())
        columns << QStringLiteral("QUESTIONS.") + QLatin1String(c.name);
    // The function stands for the last column: it sees each row copied, once.
    columns.back() = QStringLiteral("%1(QUESTIONS.rowid, QUESTIONS.MODIFIED, %2)")
                         .arg(QLatin1String(CandidateRows::kFunction), columns.back());
    auto copy = store.prepare(QStringLiteral("INSERT INTO TMP (") + columnList(contentColumns()) +
                              QStringLiteral(") SELECT ") + columns.join(QStringLiteral(", ")) +
                              QLatin1Char(' ') + query.from +
                              QStringLiteral("ORDER BY QUESTIONS.MODIFIED, QUESTIONS.rowid"));
    copy.bind(query.values);
    copy.run();
    if (rows.usable() && qint64(rows.count()) == qint64(store.changes()))
        return rows.inOrder();
    // The slower way: the row ids sorted, then TMP filled again in their order.
    store.execute(QStringLiteral("DELETE FROM TMP"));
    std::vector<qint64> ids;
    {
        auto order = store.prepare(QStringLiteral("SELECT QUESTIONS.rowid ") + query.from +
                                   QStringLiteral("ORDER BY QUESTIONS.MODIFIED, QUESTIONS.rowid"));
        order.bind(query.values);
        while (order.step())
            ids.push_back(order.integer(0));
    }
    store.execute(QStringLiteral("INSERT INTO TMP (") + columnList(contentColumns()) +
                      QStringLiteral(") SELECT ") +
                      columnList(contentColumns(), QStringLiteral("QUESTIONS")) +
                      QStringLiteral(" FROM json_each(?) AS picked CROSS JOIN QUESTIONS "
                                     "ON QUESTIONS.rowid = picked.value ORDER BY picked.key"),
                  {idList(ids)});
    return ids;
}

// TMP's row ids in its natural order, `count` of them: a run of consecutive ids, as a copy
// into the emptied table makes them, is known from its ends.
std::vector<qint64> tmpRowIds(Database& store, qint64 count)
{
    std::vector<qint64> ids;
    {
        auto ends = store.prepare(QStringLiteral("SELECT min(rowid), max(rowid) FROM TMP"));
        if (ends.step() && !ends.isNull(0) && ends.integer(1) - ends.integer(0) + 1 == count) {
            ids.resize(size_t(count));
            std::iota(ids.begin(), ids.end(), ends.integer(0));
            return ids;
        }
    }
    auto rows = store.prepare(QStringLiteral("SELECT rowid FROM TMP ORDER BY rowid"));
    while (rows.step())
        ids.push_back(rows.integer(0));
    return ids;
}

// Moves the drawn TMP rows into OUT_BIN in the order drawn, in one statement each way. A drawn
// row keeps the fourteen content columns, without CAT_KEY.
void moveDrawn(Database& store, const std::vector<qint64>& drawn, bool all)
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
    if (all)
        store.execute(QStringLiteral("DELETE FROM TMP"));
    else
        store.execute(
            QStringLiteral("DELETE FROM TMP WHERE rowid IN (SELECT value FROM json_each(?))"),
            {list});
}

// Draws `draws` questions from TMP: each time the k-th of the remaining rows, k = Int(remaining
// * r + 1). Once none remains, the next draw fails with 3021 after the drawn ones are moved.
// Returns the positions drawn, in the order drawn, among TMP's rows.
std::vector<std::size_t> drawAtRandom(Database& store, RandomSource& random, qint64 draws,
                                      qint64 candidates)
{
    const std::vector<qint64> ids = tmpRowIds(store, candidates);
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
    moveDrawn(store, drawn, remaining.count() == 0);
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
             drawAtRandom(store, random, choice.useRandom ? choice.questionCount : n, n))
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
