#pragma once

#include "core/interchange/read_file.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace examora
{

class ExportFeed;

// GIFT: how its marks reach the bank. The reader and the writer work from these tables; the
// help page "interchange.htm" shows them.

// The characters a backslash takes the special meaning from, and the line break "\n".
struct GiftEscape {
    QChar written; // after the backslash
    QChar meant;   // the character of the text
};
inline const GiftEscape kGiftEscapes[] = {
    {QLatin1Char('~'), QLatin1Char('~')},   {QLatin1Char('='), QLatin1Char('=')},
    {QLatin1Char('#'), QLatin1Char('#')},   {QLatin1Char('{'), QLatin1Char('{')},
    {QLatin1Char('}'), QLatin1Char('}')},   {QLatin1Char(':'), QLatin1Char(':')},
    {QLatin1Char('\\'), QLatin1Char('\\')}, {QLatin1Char('n'), QLatin1Char('\n')},
};

// The answers between { and }: what each form is and what the bank makes of it.
enum class GiftAnswers {
    TrueFalse, // {T} {F} {TRUE} {FALSE}, any letter case: True/False
    Choice,    // {=right ~wrong}: Multiple Choice; with no "=", weights %n% make it Multiple Answer
    ShortAnswer, // {=a =b} (no "~"): skipped
    Matching,    // {=a -> b}: skipped
    Numerical,   // {#...}: skipped
    Embedded,    // {1:MC:...}, an embedded-answers (cloze) gap: skipped
    Essay,       // {}: skipped
    Description, // no answers at all: skipped
};
struct GiftAnswerForm {
    GiftAnswers form;
    const char* description; // how the report names a question of this form
};
inline constexpr GiftAnswerForm kGiftAnswerForms[] = {
    {GiftAnswers::TrueFalse, "a True/False question"},
    {GiftAnswers::Choice, "a multiple-choice question"},
    {GiftAnswers::ShortAnswer, "a short-answer question"},
    {GiftAnswers::Matching, "a matching question"},
    {GiftAnswers::Numerical, "a numerical question"},
    {GiftAnswers::Embedded, "an embedded-answers (cloze) question"},
    {GiftAnswers::Essay, "an essay question"},
    {GiftAnswers::Description, "a description (no question to answer)"},
};

// The words of a True/False answer, in upper case.
inline constexpr const char* kGiftTrue[] = {"T", "TRUE"};
inline constexpr const char* kGiftFalse[] = {"F", "FALSE"};

// The text formats a part may start with; the text is kept as written after it.
inline constexpr const char* kGiftFormats[] = {"[html]", "[moodle]", "[plain]", "[markdown]"};

// A question with a second set of answers (two {...}, or gaps of embedded answers) is skipped
// with its own report line, as the bank holds one set of answers per question.
inline constexpr const char* kGiftSecondAnswers =
    "a second set of answers in one question; the bank holds one set per question (a blank line "
    "must end each question)";

// The questions of a GIFT file, each line trimmed as Moodle trims it. Throws 321 naming the
// line at fault when a question's marks do not close (a title without its closing "::",
// answers without "}") or a weight is no number.
std::unique_ptr<PiecedFile> readGift(const QString& text);
// The same read from the file at `path` piece by piece as the import takes them, so that a
// file of any length is read in bounded memory; throws as readImportFile and decodeUtf8 do.
std::unique_ptr<PiecedFile> readGiftFile(const QString& path);

// The categories' questions in GIFT, a "$CATEGORY:" line before each category's questions,
// special characters escaped, line breaks written as "\n".
void writeGift(ExportFeed& feed, QIODevice& out);

} // namespace examora
