/*
 * Keeps each exam result as one EXAM_RESULTS row plus one EXAM_ANSWERS row per answer, tied
 * together by the result's key. The two writers and the two readers that touch both tables do so
 * inside one transaction, so a result and its answers change, or are read, together. Helpers hold
 * the column order in one place for writing and one for reading, so an SQL text and its helper
 * have to change together.
 */
#include "core/exams/exam_result_repository.h"

#include "core/store/database.h"

namespace examora
{

namespace
{

// These are the two values the CHECK on SOURCE accepts, and the lookups below and the results
// import spell them out in their SQL, so a change here must be made there too.
QString sourceName(ResultSource source)
{
    return source == ResultSource::Sheet ? QStringLiteral("sheet") : QStringLiteral("server");
}

// Fills placeholders 1 to 8 in the column order shared by the INSERT of add() and the UPDATE of
// replace(), which binds its key at 9. The id and the answers are left to the caller.
void bindResult(Statement& row, const ExamResult& result)
{
    row.bindText(1, result.examId);
    row.bindText(2, result.version);
    row.bindText(3, result.student);
    row.bindText(4, result.name);
    row.bindText(5, result.taken);
    row.bindText(6, sourceName(result.source));
    row.bindText(7, result.origin);
    row.bindReal(8, result.score);
}

// One statement for all the answers of a result, reset between them: an import of thousands
// of results stores a hundred answers each.
void addAnswers(Database& store, qint64 key, const QStringList& answers)
{
    auto row = store.prepare(
        QStringLiteral("INSERT INTO EXAM_ANSWERS (RESULT_KEY, POSITION, ANSWER) VALUES (?, ?, ?)"));
    for (int p = 0; p < answers.size(); ++p) {
        row.bindInteger(1, key);
        // Positions count from 1, as the table's CHECK demands. Unanswered questions take a row
        // too, so the answers "A", "", "C" go to positions 1, 2 and 3 and keep their places when
        // read back.
        row.bindInteger(2, p + 1);
        row.bindText(3, answers[p]);
        row.run();
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(row.raw());
    }
}

std::optional<qint64> firstKey(Statement& rows)
{
    if (!rows.step())
        return std::nullopt;
    return rows.integer(0);
}

const char* const kResultColumns =
    "RESULT_KEY, EXAM_ID, VERSION, STUDENT, NAME, TAKEN, SOURCE, ORIGIN, SCORE";

// The indexes follow kResultColumns, so a column added there in the middle shifts those after it.
// The answers stay empty here; the callers fill them through answersOf().
ExamResult readResult(const Statement& row)
{
    ExamResult result;
    result.id = row.integer(0);
    result.examId = row.text(1).value_or(QString());
    result.version = row.text(2).value_or(QString());
    result.student = row.text(3).value_or(QString());
    result.name = row.text(4).value_or(QString());
    result.taken = row.text(5).value_or(QString());
    result.source =
        row.text(6) == QStringLiteral("server") ? ResultSource::ServerRow : ResultSource::Sheet;
    result.origin = row.text(7).value_or(QString());
    result.score = row.real(8);
    return result;
}

QStringList answersOf(Database& store, qint64 key)
{
    QStringList answers;
    auto rows = store.prepare(
        QStringLiteral("SELECT ANSWER FROM EXAM_ANSWERS WHERE RESULT_KEY = ? ORDER BY POSITION"));
    rows.bindInteger(1, key);
    while (rows.step())
        answers << rows.text(0).value_or(QString());
    return answers;
}

} // namespace

qint64 ExamResultRepository::add(const ExamResult& result)
{
    Database::Transaction tx(store_);
    auto row = store_.prepare(QStringLiteral(
        "INSERT INTO EXAM_RESULTS (EXAM_ID, VERSION, STUDENT, NAME, TAKEN, SOURCE, ORIGIN, "
        "SCORE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    bindResult(row, result);
    row.run();
    // Taken right after the insert, because the answer rows need this key to refer to their
    // result.
    const qint64 key = store_.lastInsertId();
    addAnswers(store_, key, result.answers);
    tx.commit();
    return key;
}

void ExamResultRepository::replace(qint64 id, const ExamResult& result)
{
    Database::Transaction tx(store_);
    auto row = store_.prepare(
        QStringLiteral("UPDATE EXAM_RESULTS SET EXAM_ID = ?, VERSION = ?, STUDENT = ?, NAME = ?, "
                       "TAKEN = ?, SOURCE = ?, ORIGIN = ?, SCORE = ? WHERE RESULT_KEY = ?"));
    bindResult(row, result);
    row.bindInteger(9, id);
    row.run();
    // The old answers go first: the new ones reuse the same key and positions, which the primary
    // key would refuse, and a shorter list would leave old answers at its end.
    auto gone = store_.prepare(QStringLiteral("DELETE FROM EXAM_ANSWERS WHERE RESULT_KEY = ?"));
    gone.bindInteger(1, id);
    gone.run();
    addAnswers(store_, id, result.answers);
    tx.commit();
}

std::optional<qint64> ExamResultRepository::findSheet(const QString& examId, const QString& version,
                                                      const QString& student)
{
    // The table has no unique constraint on these columns, so with several matches the lowest key,
    // the first one stored, is returned.
    auto rows = store_.prepare(QStringLiteral(
        "SELECT RESULT_KEY FROM EXAM_RESULTS WHERE EXAM_ID = ? AND VERSION = ? AND STUDENT = ? "
        "AND SOURCE = 'sheet' ORDER BY RESULT_KEY LIMIT 1"));
    rows.bindText(1, examId);
    rows.bindText(2, version);
    rows.bindText(3, student);
    return firstKey(rows);
}

std::optional<qint64> ExamResultRepository::findServerRow(const QString& examId,
                                                          const QString& name, const QString& taken)
{
    auto rows = store_.prepare(QStringLiteral(
        "SELECT RESULT_KEY FROM EXAM_RESULTS WHERE EXAM_ID = ? AND NAME = ? AND TAKEN = ? "
        "AND SOURCE = 'server' ORDER BY RESULT_KEY LIMIT 1"));
    rows.bindText(1, examId);
    rows.bindText(2, name);
    rows.bindText(3, taken);
    return firstKey(rows);
}

std::optional<ExamResult> ExamResultRepository::find(qint64 id)
{
    Database::Transaction snapshot(store_);
    auto row = store_.prepare(
        QStringLiteral("SELECT %1 FROM EXAM_RESULTS WHERE RESULT_KEY = ?").arg(kResultColumns));
    row.bindInteger(1, id);
    if (!row.step())
        return std::nullopt;
    ExamResult result = readResult(row);
    result.answers = answersOf(store_, id);
    snapshot.commit();
    return result;
}

std::vector<ExamResult> ExamResultRepository::forExam(const QString& examId)
{
    Database::Transaction snapshot(store_);
    std::vector<ExamResult> results;
    auto rows = store_.prepare(
        QStringLiteral("SELECT %1 FROM EXAM_RESULTS WHERE EXAM_ID = ? ORDER BY RESULT_KEY")
            .arg(kResultColumns));
    rows.bindText(1, examId);
    while (rows.step())
        results.push_back(readResult(rows));
    // The answers take one more query per result, run after the loop above has read the last
    // result row.
    for (ExamResult& result : results)
        result.answers = answersOf(store_, result.id);
    snapshot.commit();
    return results;
}

} // namespace examora
