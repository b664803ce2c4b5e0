#include "core/print/test_texts.h"

#include "core/store/value.h"
#include "core/web/page_lines.h"

namespace examora
{

namespace
{

bool isBlankText(const Text& text)
{
    return isBlank(orEmpty(text));
}

// The letters of the correct responses, "B, D": a letter counts when its flag is 1 and its
// response is not blank.
QString correctLetters(const Question& q)
{
    QString letters;
    for (int r = 0; r < int(q.responses.size()); ++r) {
        if (!q.isCorrect(r) || isBlankText(q.responses[size_t(r)]))
            continue;
        if (!letters.isEmpty())
            letters += QStringLiteral(", ");
        letters += responseLetter(r);
    }
    return letters;
}

// The question line and its responses, as both texts show them. The number has one leading
// blank, where a sign would go.
void questionBlock(PageLines& out, int number, const Question& q)
{
    out << QLatin1StringView(" ") << number << QLatin1StringView(". (") << typeLabel(q.type)
        << QLatin1StringView(") ") << orEmpty(q.question) << crlf;
    out.line();
    for (int r = 0; r < int(q.responses.size()); ++r) {
        const Text& response = q.responses[size_t(r)];
        // A and B are always there; C to E only when they say something.
        if (r >= 2 && isBlankText(response))
            continue;
        out << QLatin1StringView("(") << QString(responseLetter(r)) << QLatin1StringView("): ")
            << orEmpty(response) << crlf;
    }
}

void headings(PageLines& out, const TestHeadings& h)
{
    out.line(h.title);
    out.line();
    out.line(h.instructions);
    out.line();
    out.line();
    out.line();
}

} // namespace

QString typeLabel(const Text& type)
{
    if (type == kMultipleAnswer)
        return QStringLiteral("Multiple Answer's Permitted");
    if (type == kTrueFalse)
        return QStringLiteral("True/False");
    return QStringLiteral("Multiple Choice");
}

namespace
{

ExamPass passOver(const std::vector<Question>& exam)
{
    return [&exam](const std::function<void(const Question&)>& take) {
        for (const Question& q : exam)
            take(q);
    };
}

} // namespace

void write_test(QIODevice& out, const std::vector<Question>& exam, const TestHeadings& h)
{
    write_test(out, passOver(exam), h);
}

void write_answer_key(QIODevice& out, const std::vector<Question>& exam, const TestHeadings& h)
{
    write_answer_key(out, passOver(exam), h);
}

void write_test(QIODevice& out, const ExamPass& exam, const TestHeadings& h)
{
    PageLines lines(out);
    lines.line();
    headings(lines, h);
    int number = 0;
    exam([&](const Question& q) {
        questionBlock(lines, ++number, q);
        lines.line();
        lines.line();
    });
    lines.finish();
}

void write_answer_key(QIODevice& out, const ExamPass& exam, const TestHeadings& h)
{
    PageLines lines(out);
    lines.line(QStringLiteral("*****THIS IS AN ANSWER KEY!!!*******"));
    lines.line();
    lines.line();
    headings(lines, h);
    int number = 0;
    exam([&](const Question& q) {
        questionBlock(lines, ++number, q);
        lines.line();
        lines.line(QStringLiteral("Correct Answer: ") + correctLetters(q));
        if (!isBlankText(q.explanation))
            lines.line(QStringLiteral("Explanation: ") + orEmpty(q.explanation));
        lines.line();
        lines.line();
    });
    lines.finish();
}

} // namespace examora
