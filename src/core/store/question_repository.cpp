/*
 * Reads and writes the rows of QUESTIONS as Question values. The SQL for whole questions is built
 * from questionColumns(), and readQuestion and bindQuestion walk the same span, so the SQL text
 * and the values keep one column order. Reads put rowid in front of those columns and take it as
 * the question's id. Lists come by MODIFIED and then rowid, and the counts go through countOf. The
 * only state is the reference to the store, which must outlive the repository.
 */
#include "core/store/question_repository.h"

#include "core/store/database.h"
#include "core/store/question_columns.h"
#include "core/store/schema.h"

namespace examora
{

namespace
{

// Gives one mark per value: a count of 3 yields "?, ?, ?", a count of 0 an empty text.
QString placeholders(size_t count)
{
    QString list;
    for (size_t i = 0; i < count; ++i)
        list += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return list;
}

// The text ends in a blank so that callers can append their WHERE directly. rowid is named
// separately because the column list does not hold it.
const QString& selectWhole()
{
    static const QString sql = QStringLiteral("SELECT rowid, ") + columnList(questionColumns()) +
                               QStringLiteral(" FROM QUESTIONS ");
    return sql;
}

// Fits only rows of selectWhole(): the id is in column 0, so the question's columns start at 1.
Question wholeRow(const Statement& row)
{
    Question q;
    q.id = row.integer(0);
    readQuestion(q, row, 1, questionColumns());
    return q;
}

// Takes the statement by value, so callers pass a temporary or move theirs in once its parameters
// are bound. A count(*) without GROUP BY yields one row even over an empty table, holding 0.
int countOf(Statement statement)
{
    return statement.step() ? int(statement.integer(0)) : 0;
}

// The inner join leaves out questions whose CAT_KEY matches no category. The text stops before any
// WHERE so that a condition can follow.
const QString kCountInCategories =
    QStringLiteral("SELECT count(*) FROM CATEGORIES INNER JOIN QUESTIONS ON CATEGORIES.KEY = "
                   "QUESTIONS.CAT_KEY");

} // namespace

std::vector<qint64> QuestionRepository::idsInCategory(int categoryKey)
{
    // SQLite sorts NULL before other values, which puts questions without a MODIFIED first; rowid
    // settles equal times. Keep this ORDER BY the same as in inCategory(), or the ids and the
    // whole rows no longer line up.
    auto rows = store_.prepare(
        QStringLiteral("SELECT rowid FROM QUESTIONS WHERE CAT_KEY = ? ORDER BY MODIFIED, rowid"));
    rows.bindInteger(1, categoryKey);
    std::vector<qint64> ids;
    while (rows.step())
        ids.push_back(rows.integer(0));
    return ids;
}

std::vector<Question> QuestionRepository::inCategory(int categoryKey)
{
    auto rows = store_.prepare(selectWhole() +
                               QStringLiteral("WHERE CAT_KEY = ? ORDER BY MODIFIED, rowid"));
    rows.bindInteger(1, categoryKey);
    std::vector<Question> questions;
    while (rows.step())
        questions.push_back(wholeRow(rows));
    return questions;
}

std::optional<Question> QuestionRepository::find(qint64 id)
{
    auto row = store_.prepare(selectWhole() + QStringLiteral("WHERE rowid = ?"));
    row.bindInteger(1, id);
    if (!row.step())
        return std::nullopt;
    return wholeRow(row);
}

qint64 QuestionRepository::insert(const Question& question)
{
    static const QString sql = QStringLiteral("INSERT INTO QUESTIONS (") +
                               columnList(questionColumns()) + QStringLiteral(") VALUES (") +
                               placeholders(questionColumns().size()) + QLatin1Char(')');
    auto statement = store_.prepare(sql);
    bindQuestion(statement, 1, question, questionColumns());
    statement.run();
    // Must be read right after the run: a later insert on the connection would replace the id.
    return store_.lastInsertId();
}

// The rowid is written explicitly as parameter 1, which moves the question's columns to 2 and up.
// The id must be free, since SQLite refuses a second row with the same rowid.
void QuestionRepository::restore(const Question& question)
{
    static const QString sql = QStringLiteral("INSERT INTO QUESTIONS (rowid, ") +
                               columnList(questionColumns()) + QStringLiteral(") VALUES (?, ") +
                               placeholders(questionColumns().size()) + QLatin1Char(')');
    auto statement = store_.prepare(sql);
    statement.bindInteger(1, question.id);
    bindQuestion(statement, 2, question, questionColumns());
    statement.run();
}

void QuestionRepository::update(const Question& question)
{
    static const QString sql = [] {
        QString set;
        for (const QuestionColumn& c : questionColumns())
            set += (set.isEmpty() ? QString() : QStringLiteral(", ")) +
                   QString::fromLatin1(c.name) + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE QUESTIONS SET ") + set + QStringLiteral(" WHERE rowid = ?");
    }();
    auto statement = store_.prepare(sql);
    bindQuestion(statement, 1, question, questionColumns());
    // The id's mark stands after the SET list, so with n columns it is parameter n + 1. An id that
    // no row has changes nothing.
    statement.bindInteger(int(questionColumns().size()) + 1, question.id);
    statement.run();
}

void QuestionRepository::remove(qint64 id)
{
    auto statement = store_.prepare(QStringLiteral("DELETE FROM QUESTIONS WHERE rowid = ?"));
    statement.bindInteger(1, id);
    statement.run();
}

// SQLite uses an index on an expression only when the query repeats that expression, so the substr
// and its length must stay the same as in QUESTIONS_BY_TEXT, made by upgradeStatements(). A shared
// start only makes a row a candidate; rows are read until one agrees in all eight texts.
bool QuestionRepository::holdsSame(const Question& question)
{
    // The rows of the category whose text starts alike, through the index; the texts are
    // compared here, exactly (an equality on QUESTION itself would lead SQLite to put the text
    // in place of the column and pass the index by).
    static const QString sql =
        QStringLiteral("SELECT QUESTION, QUESTION_TYPE, ANSWER, RESPONSEA, RESPONSEB, RESPONSEC, "
                       "RESPONSED, RESPONSEE FROM QUESTIONS WHERE CAT_KEY = ? AND "
                       "substr(QUESTION, 1, %1) = substr(?, 1, %1)")
            .arg(kIndexedTextLength);
    auto rows = store_.prepare(sql);
    rows.bindInteger(1, question.categoryKey);
    rows.bindText(2, orEmpty(question.question));
    const auto same = [&](int column, const Text& text) {
        return orEmpty(rows.text(column)) == orEmpty(text);
    };
    while (rows.step()) {
        bool all = same(0, question.question) && same(1, question.type) && same(2, question.answer);
        // The responses follow in columns 3 to 7, so i = 4 compares RESPONSEE. The loop ends at
        // the first difference.
        for (int i = 0; i < 5 && all; ++i)
            all = same(3 + i, question.responses[size_t(i)]);
        if (all)
            return true;
    }
    return false;
}

// The mark is stored as text, hence '1' in quotes; NULL and '0' are not counted.
int QuestionRepository::countIncluded()
{
    return countOf(
        store_.prepare(QStringLiteral("SELECT count(*) FROM QUESTIONS WHERE INCLUDE = '1'")));
}

int QuestionRepository::countIncluded(int categoryKey)
{
    auto statement = store_.prepare(
        QStringLiteral("SELECT count(*) FROM QUESTIONS WHERE CAT_KEY = ? AND INCLUDE = '1'"));
    statement.bindInteger(1, categoryKey);
    return countOf(std::move(statement));
}

int QuestionRepository::countInCategory(int categoryKey)
{
    auto statement =
        store_.prepare(QStringLiteral("SELECT count(*) FROM QUESTIONS WHERE CAT_KEY = ?"));
    statement.bindInteger(1, categoryKey);
    return countOf(std::move(statement));
}

// MODIFIED is left as it was, so the questions keep their places in the editor's order.
void QuestionRepository::unselectAll(int categoryKey)
{
    auto statement =
        store_.prepare(QStringLiteral("UPDATE QUESTIONS SET INCLUDE = '0' WHERE CAT_KEY = ?"));
    statement.bindInteger(1, categoryKey);
    statement.run();
}

std::vector<Question> QuestionRepository::includedInCategory(int categoryKey)
{
    auto rows = store_.prepare(
        selectWhole() +
        QStringLiteral("WHERE CAT_KEY = ? AND INCLUDE = '1' ORDER BY MODIFIED, rowid"));
    rows.bindInteger(1, categoryKey);
    std::vector<Question> questions;
    while (rows.step())
        questions.push_back(wholeRow(rows));
    return questions;
}

bool QuestionRepository::isEmpty()
{
    // One row is enough for the answer, so LIMIT 1 spares counting the table.
    return !store_.prepare(QStringLiteral("SELECT 1 FROM QUESTIONS LIMIT 1")).step();
}

int QuestionRepository::countInCategories()
{
    return countOf(store_.prepare(kCountInCategories));
}

int QuestionRepository::countInCategoriesNamed(const QString& name)
{
    // The = ignores letter case through the NOCASE collation of the CATEGORY column, which folds
    // ASCII letters only.
    auto statement =
        store_.prepare(kCountInCategories + QStringLiteral(" WHERE CATEGORIES.CATEGORY = ?"));
    statement.bindText(1, name);
    return countOf(std::move(statement));
}

} // namespace examora
