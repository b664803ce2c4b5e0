#include "core/exam/create_outbin.h"

#include "core/exam/candidate_order.h"
#include "core/exam/remaining_rows.h"
#include "core/store/database.h"
#include "core/store/question_columns.h"
#include "platform/random_source.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <sqlite3.h>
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

    const CandidateOrder& rows() const { return rows_; }
    bool usable() const { return usable_; }

private:
    // examora_candidate(rowid, MODIFIED, value): notes the row and gives back the value.
    static void note(sqlite3_context* context, int, sqlite3_value** values)
    {
        auto& self = *static_cast<CandidateRows*>(sqlite3_user_data(context));
        const int type = sqlite3_value_type(values[1]);
        if (type != SQLITE_NULL && type != SQLITE_TEXT)
            self.usable_ = false;
        try {
            std::optional<QByteArrayView> time;
            if (type != SQLITE_NULL)
                time = QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(values[1])),
                                      sqlite3_value_bytes(values[1]));
            self.rows_.add(sqlite3_value_int64(values[0]), time);
        } catch (const std::bad_alloc&) {
            return sqlite3_result_error_nomem(context);
        }
        sqlite3_result_value(context, values[2]);
    }

    sqlite3* db_;
    CandidateOrder rows_;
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
    if (rows.usable() && qint64(rows.rows().count()) == qint64(store.changes()))
        return rows.rows().all();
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

// The fourteen content columns an OUT_BIN row keeps (all but CAT_KEY), of `table` if named.
QString fourteenColumns(const QString& table = {})
{
    QStringList fourteen;
    for (const QuestionColumn& c : contentColumns())
        if (QLatin1String(c.name) != QLatin1String("CAT_KEY"))
            fourteen << (table.isEmpty() ? QString() : table + QLatin1Char('.')) +
                            QString::fromLatin1(c.name);
    return fourteen.join(QStringLiteral(", "));
}

// Moves every TMP row into OUT_BIN, in the order drawn, and empties TMP.
void moveAll(Database& store, const std::vector<qint64>& drawn)
{
    store.execute(QStringLiteral("INSERT INTO OUT_BIN (") + fourteenColumns() +
                      QStringLiteral(") SELECT ") + fourteenColumns(QStringLiteral("TMP")) +
                      QStringLiteral(" FROM json_each(?) AS drawn CROSS JOIN TMP ON TMP.rowid = "
                                     "drawn.value ORDER BY drawn.key"),
                  {idList(drawn)});
    store.execute(QStringLiteral("DELETE FROM TMP"));
}

// Draws up to `draws` of `count` positions: each time the k-th of those remaining, k =
// Int(remaining * r + 1). Once none remains, the next draw sets `exhausted` and stops.
// Returns the positions in the order drawn.
std::vector<std::size_t> drawPositions(RandomSource& random, qint64 draws, std::size_t count,
                                       bool& exhausted)
{
    RemainingRows remaining(count);
    std::vector<std::size_t> positions;
    exhausted = false;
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
    }
    return positions;
}

// Shuffles every row of TMP into OUT_BIN. Returns the positions drawn, in the order drawn,
// among TMP's rows.
std::vector<std::size_t> shuffleAll(Database& store, RandomSource& random, qint64 candidates)
{
    const std::vector<qint64> ids = tmpRowIds(store, candidates);
    bool exhausted = false;
    const std::vector<std::size_t> positions =
        drawPositions(random, candidates, ids.size(), exhausted);
    std::vector<qint64> drawn;
    drawn.reserve(positions.size());
    for (const std::size_t p : positions)
        drawn.push_back(ids[p]);
    moveAll(store, drawn);
    return positions;
}

// The candidates' bank rows with their times, in the order read. The index by category and
// time covers what this reads, so the question texts are not read for it.
CandidateOrder candidateRows(Database& store, const CandidateQuery& query)
{
    CandidateOrder rows;
    auto read =
        store.prepare(QStringLiteral("SELECT QUESTIONS.rowid, QUESTIONS.MODIFIED ") + query.from);
    read.bind(query.values);
    while (read.step())
        rows.add(read.integer(0), read.utf8(1));
    return rows;
}

// Draws `draws` of the candidates into OUT_BIN, in the order drawn, and copies the others into
// TMP in their order: where copying every candidate into TMP and moving each drawn one out
// again would end. The positions are drawn from the candidates' order first, so that the one
// copy leaves the drawn rows out and TMP is never written twice. Once none remains, the next
// draw fails with 3021 after the drawn ones are in OUT_BIN.
void drawFromCandidates(Database& store, RandomSource& random, const CandidateQuery& query,
                        qint64 draws, std::vector<qint64>& chosen)
{
    CandidateOrder candidates = candidateRows(store, query);
    // Counted in full width: a bank may hold more questions than a 16-bit count reaches.
    if (candidates.count() == 0)
        throw Error::noCurrentRecord();
    bool exhausted = false;
    std::vector<qint64> drawn =
        candidates.at(drawPositions(random, draws, candidates.count(), exhausted));
    QString list = idList(drawn);
    const auto copyTheRest = [&] {
        auto copy = store.prepare(
            QStringLiteral("INSERT INTO TMP (") + columnList(contentColumns()) +
            QStringLiteral(") SELECT ") +
            columnList(contentColumns(), QStringLiteral("QUESTIONS")) + QLatin1Char(' ') +
            query.from +
            (query.from.contains(QLatin1String("WHERE ")) ? QStringLiteral("AND ")
                                                          : QStringLiteral("WHERE ")) +
            QStringLiteral("QUESTIONS.rowid NOT IN (SELECT value FROM json_each(?)) ORDER BY "
                           "QUESTIONS.MODIFIED, QUESTIONS.rowid"));
        QVariantList values = query.values;
        values << list;
        copy.bind(values);
        copy.run();
    };
    copyTheRest();
    try {
        if (!drawn.empty())
            store.execute(QStringLiteral("INSERT INTO OUT_BIN (") + fourteenColumns() +
                              QStringLiteral(") SELECT ") +
                              fourteenColumns(QStringLiteral("QUESTIONS")) +
                              QStringLiteral(" FROM json_each(?) AS drawn CROSS JOIN QUESTIONS "
                                             "ON QUESTIONS.rowid = drawn.value ORDER BY drawn.key"),
                          {list});
    } catch (const Error&) {
        // Nothing was moved: TMP holds every candidate, as when the drawn ones were never
        // taken out of it.
        store.execute(QStringLiteral("DELETE FROM TMP"));
        drawn.clear();
        list = idList(drawn);
        copyTheRest();
        throw;
    }
    chosen = drawn;
    if (exhausted)
        throw Error::noCurrentRecord();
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
    if (choice.useRandom) {
        drawFromCandidates(store, random, *query, choice.questionCount, chosen);
        return true;
    }
    const std::vector<qint64> candidates = copyCandidates(store, *query);
    const qint64 n = qint64(candidates.size());
    if (n == 0)
        throw Error::noCurrentRecord();
    if (choice.shuffle) {
        // TMP's rows stand in the candidates' order, so a position among them is one among
        // the candidates.
        for (const std::size_t p : shuffleAll(store, random, n))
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
