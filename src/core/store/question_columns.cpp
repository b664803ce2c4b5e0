/*
 * Maps a Question to and from its database columns through one table that pairs each column name
 * with a read and a bind function. columnList() writes the names into SQL, and readQuestion() and
 * bindQuestion() walk the same span to move the values, so the order of the span is what ties a
 * value to its column. questionColumns(), contentColumns() and textColumns() offer the whole table
 * or parts of it. NULL is kept apart from empty text, while numeric columns read it as 0.
 */
#include "core/store/question_columns.h"

#include "core/store/value.h"

#include <QStringList>
#include <vector>

namespace examora
{

namespace
{

using Member = Text Question::*;

// The member is a template argument, so each instantiation is a plain function whose address can
// stand in kColumns.
template <Member M> void readText(Question& q, const Statement& row, int c)
{
    q.*M = row.text(c);
}
template <Member M> void bindText(const Question& q, Statement& s, int p)
{
    s.bindText(p, q.*M);
}

// The type and the answer are short codes that recur in every row: the questions read share one
// string for each code rather than each holding a copy. Null when the text is no such code.
const QString* sharedCode(QByteArrayView stored)
{
    // Indexed by a bit set of letters, bit 0 for A to bit 4 for E: entry 5 (binary 00101) is "AC".
    // Entry 0 stays empty and is not handed out.
    static const std::array<QString, 32> answers = [] {
        std::array<QString, 32> letters;
        for (int set = 1; set < 32; ++set)
            for (int r = 0; r < 5; ++r)
                if (set & (1 << r))
                    letters[size_t(set)] += responseLetter(r);
        return letters;
    }();
    if (stored == "TF")
        return &kTrueFalse;
    if (stored == "MC")
        return &kMultipleChoice;
    if (stored == "MA")
        return &kMultipleAnswer;
    // An answer is the letters of its responses in order, each once.
    int set = 0;
    for (const char c : stored) {
        // The shift leaves the bits of this letter and of later ones, so one test rejects both
        // repeats and wrong order. "AC" passes with set 1 >> 2 = 0 and ends as 5; "CA" fails at A,
        // where 4 >> 0 is 4.
        if (c < 'A' || c > 'E' || (set >> (c - 'A')) != 0)
            return nullptr;
        set |= 1 << (c - 'A');
    }
    return set == 0 ? nullptr : &answers[size_t(set)];
}

// Text that is no known code, such as "CA" or lower-case letters, is kept exactly as stored in a
// string of its own. The view is used up here because it is valid only until the next step.
template <Member M> void readCode(Question& q, const Statement& row, int c)
{
    const std::optional<QByteArrayView> stored = row.utf8(c);
    if (!stored)
        q.*M = std::nullopt;
    else if (const QString* code = sharedCode(*stored))
        q.*M = *code;
    else
        q.*M = QString::fromUtf8(*stored);
}

template <int I> void readResponse(Question& q, const Statement& row, int c)
{
    q.responses[I] = row.text(c);
}
template <int I> void bindResponse(const Question& q, Statement& s, int p)
{
    s.bindText(p, q.responses[I]);
}

// SQLite reads a column without a value as the number 0, which is what the program makes of it.
template <int I> void readCheck(Question& q, const Statement& row, int c)
{
    // The number is kept as it is, not reduced to 0 or 1 as readFlag() does. Question::isCorrect()
    // accepts only 1, so a stored -1 does not mark a correct response.
    q.checks[I] = int(row.integer(c));
}
template <int I> void bindCheck(const Question& q, Statement& s, int p)
{
    s.bindInteger(p, q.checks[I]);
}

using Flag = bool Question::*;

template <Flag F> void readFlag(Question& q, const Statement& row, int c)
{
    // Any number but 0 counts as set: a stored -1 reads as true and is written back as 1.
    q.*F = row.integer(c) != 0;
}
template <Flag F> void bindFlag(const Question& q, Statement& s, int p)
{
    s.bindInteger(p, q.*F ? 1 : 0);
}

// NULL reads as 0, which bindCategoryKey() turns back into NULL, so a row without a category
// survives a round trip.
void readCategoryKey(Question& q, const Statement& row, int c)
{
    q.categoryKey = int(row.integer(c));
}
void bindCategoryKey(const Question& q, Statement& s, int p)
{
    // Keys start at 1: 0 is a row of no category, as the drawn rows of OUT_BIN are.
    if (q.categoryKey == 0)
        s.bindNull(p);
    else
        s.bindInteger(p, q.categoryKey);
}

// The mark is the text "1" or "0".
void readInclude(Question& q, const Statement& row, int c)
{
    // Only the exact text "1" sets the mark; NULL or any other text reads as false.
    q.include = row.text(c) == QStringLiteral("1");
}
void bindInclude(const Question& q, Statement& s, int p)
{
    s.bindText(p, q.include ? QStringLiteral("1") : QStringLiteral("0"));
}

void readModified(Question& q, const Statement& row, int c)
{
    const Text stored = row.text(c);
    // Cleared first because the Question may be reused: a missing or unreadable date must not
    // leave the previous row's time in place.
    q.modified.reset();
    if (stored) {
        const QDateTime at =
            QDateTime::fromString(*stored, QString::fromLatin1(kStoredDateTimeFormat));
        if (at.isValid())
            q.modified = at;
    }
}
void bindModified(const Question& q, Statement& s, int p)
{
    if (q.modified)
        s.bindText(p, q.modified->toString(QString::fromLatin1(kStoredDateTimeFormat)));
    else
        s.bindNull(p);
}

constexpr ColumnType kMemo = ColumnType::Memo;

// The order matters: the content columns come first, since contentColumns() cuts them off by
// count. SQL text and positions both follow from this order, so moving an entry within the content
// part changes both together.
const QuestionColumn kColumns[] = {
    {"QUESTION", kMemo, 0, readText<&Question::question>, bindText<&Question::question>},
    {"ANSWER", ColumnType::Text, 5, readCode<&Question::answer>, bindText<&Question::answer>},
    {"RESPONSEA", kMemo, 0, readResponse<0>, bindResponse<0>},
    {"RESPONSEB", kMemo, 0, readResponse<1>, bindResponse<1>},
    {"RESPONSEC", kMemo, 0, readResponse<2>, bindResponse<2>},
    {"RESPONSED", kMemo, 0, readResponse<3>, bindResponse<3>},
    {"RESPONSEE", kMemo, 0, readResponse<4>, bindResponse<4>},
    {"EXPLANATION", kMemo, 0, readText<&Question::explanation>, bindText<&Question::explanation>},
    {"CAT_KEY", ColumnType::Long, 0, readCategoryKey, bindCategoryKey},
    {"QUESTION_TYPE", ColumnType::Text, 2, readCode<&Question::type>, bindText<&Question::type>},
    {"CHECK_A", ColumnType::Integer, 0, readCheck<0>, bindCheck<0>},
    {"CHECK_B", ColumnType::Integer, 0, readCheck<1>, bindCheck<1>},
    {"CHECK_C", ColumnType::Integer, 0, readCheck<2>, bindCheck<2>},
    {"CHECK_D", ColumnType::Integer, 0, readCheck<3>, bindCheck<3>},
    {"CHECK_E", ColumnType::Integer, 0, readCheck<4>, bindCheck<4>},
    {"INCLUDE", ColumnType::Text, 1, readInclude, bindInclude},
    {"opttfalse", ColumnType::Boolean, 0, readFlag<&Question::trueFalse>,
     bindFlag<&Question::trueFalse>},
    {"optmchoice", ColumnType::Boolean, 0, readFlag<&Question::multipleChoice>,
     bindFlag<&Question::multipleChoice>},
    {"optmanswer", ColumnType::Boolean, 0, readFlag<&Question::multipleAnswer>,
     bindFlag<&Question::multipleAnswer>},
    {"MODIFIED", ColumnType::DateTime, 0, readModified, bindModified},
};

// Counts the entries from QUESTION to CHECK_E. A new content column has to go before INCLUDE and
// raise this number, or CHECK_E would drop out of the span.
constexpr size_t kContentColumns = 15;

} // namespace

std::span<const QuestionColumn> questionColumns()
{
    return kColumns;
}

std::span<const QuestionColumn> contentColumns()
{
    return std::span<const QuestionColumn>(kColumns).first(kContentColumns);
}

// Picks by type among the content columns only, so INCLUDE, also of type Text, is left out. The
// vector is static because the returned span points into it.
std::span<const QuestionColumn> textColumns()
{
    static const std::vector<QuestionColumn> texts = [] {
        std::vector<QuestionColumn> columns;
        for (const QuestionColumn& c : contentColumns())
            if (c.type == ColumnType::Memo || c.type == ColumnType::Text)
                columns.push_back(c);
        return columns;
    }();
    return texts;
}

// With the table "q" the list begins "q.QUESTION, q.ANSWER"; with an empty table name the columns
// stand alone. Names go into the SQL unquoted.
QString columnList(std::span<const QuestionColumn> columns, const QString& table)
{
    QStringList names;
    for (const QuestionColumn& c : columns)
        names << (table.isEmpty() ? QString::fromLatin1(c.name)
                                  : table + QLatin1Char('.') + QString::fromLatin1(c.name));
    return names.join(QStringLiteral(", "));
}

// Here `first` is a 0-based result column, so a SELECT may put other columns ahead of these.
// Members outside `columns`, the id among them, keep the value they had.
void readQuestion(Question& question, const Statement& row, int first,
                  std::span<const QuestionColumn> columns)
{
    for (const QuestionColumn& c : columns)
        c.read(question, row, first++);
}

// Here `first` is a 1-based parameter. The columns take consecutive parameters, so the fifteen
// content columns bound from 1 fill 1 to 15 and a further value would go to 16.
void bindQuestion(Statement& statement, int first, const Question& question,
                  std::span<const QuestionColumn> columns)
{
    for (const QuestionColumn& c : columns)
        c.bind(question, statement, first++);
}

} // namespace examora
