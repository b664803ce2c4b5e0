/*
 * Reads and extends the exam held in OUT_BIN, where row id order is exam order. The readers share
 * one SELECT builder and differ in the column list they pass; the same list must go to
 * readQuestion(), which takes columns by position. questions() gathers the rows in a vector, while
 * the forEach methods hand over one reused Question at a time.
 */
#include "core/store/exam_repository.h"

#include "core/store/database.h"
#include "core/store/question_columns.h"

#include <algorithm>

namespace examora
{

namespace
{

QString selectInExamOrder(std::span<const QuestionColumn> columns)
{
    return QStringLiteral("SELECT ") + columnList(columns) +
           QStringLiteral(" FROM OUT_BIN ORDER BY rowid");
}

} // namespace

std::vector<Question> ExamRepository::questions()
{
    static const QString sql = selectInExamOrder(contentColumns());
    std::vector<Question> exam;
    // One read transaction: the rows counted are the rows read.
    Database::Transaction tx(store_);
    {
        // Room for every row at once: the row ids of OUT_BIN run without gaps.
        auto span =
            store_.prepare(QStringLiteral("SELECT max(rowid) - min(rowid) + 1 FROM OUT_BIN"));
        // Row ids 5 to 104 reserve 100 places. On an empty table the expression is NULL, which
        // reads as 0. This only sizes the vector; the loop below decides how many questions it
        // gets.
        if (span.step())
            exam.reserve(size_t(std::max<qint64>(0, span.integer(0))));
    }
    auto rows = store_.prepare(sql);
    while (rows.step())
        readQuestion(exam.emplace_back(), rows, 0, contentColumns());
    tx.commit();
    return exam;
}

qint64 ExamRepository::count()
{
    auto rows = store_.prepare(QStringLiteral("SELECT count(*) FROM OUT_BIN"));
    return rows.step() ? rows.integer(0) : 0;
}

void ExamRepository::forEachText(const std::function<void(const Question&)>& take)
{
    static const QString sql = selectInExamOrder(textColumns());
    auto rows = store_.prepare(sql);
    Question question;
    // The SELECT is still open while take runs. Reusing the object carries nothing over from the
    // row before, since each reader assigns its member even when the column is NULL.
    while (rows.step()) {
        readQuestion(question, rows, 0, textColumns());
        take(question);
    }
}

void ExamRepository::forEach(const std::function<void(const Question&)>& take)
{
    static const QString sql = selectInExamOrder(contentColumns());
    auto rows = store_.prepare(sql);
    Question question;
    while (rows.step()) {
        readQuestion(question, rows, 0, contentColumns());
        take(question);
    }
}

void ExamRepository::forEachTypeAndAnswer(const std::function<void(const Question&)>& take)
{
    static const std::vector<QuestionColumn> columns = [] {
        std::vector<QuestionColumn> picked;
        // Picked in the order of the column table, so ANSWER is selected first and QUESTION_TYPE
        // second.
        for (const QuestionColumn& c : contentColumns())
            if (qstrcmp(c.name, "QUESTION_TYPE") == 0 || qstrcmp(c.name, "ANSWER") == 0)
                picked.push_back(c);
        return picked;
    }();
    static const QString sql = selectInExamOrder(columns);
    auto rows = store_.prepare(sql);
    Question question;
    while (rows.step()) {
        readQuestion(question, rows, 0, columns);
        take(question);
    }
}

void ExamRepository::append(const std::vector<Question>& questions)
{
    static const QString sql = [] {
        QString marks;
        for (size_t i = 0; i < contentColumns().size(); ++i)
            marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
        // No row id is given, so SQLite numbers a new row after the largest one present, which
        // puts it last in the exam.
        return QStringLiteral("INSERT INTO OUT_BIN (") + columnList(contentColumns()) +
               QStringLiteral(") VALUES (") + marks + QLatin1Char(')');
    }();
    Database::Transaction tx(store_);
    for (const Question& q : questions) {
        // The handle returns to the connection's cache at the end of each pass, so the next
        // prepare() reuses it with fresh bindings instead of compiling the SQL again.
        auto statement = store_.prepare(sql);
        bindQuestion(statement, 1, q, contentColumns());
        statement.run();
    }
    tx.commit();
}

} // namespace examora
