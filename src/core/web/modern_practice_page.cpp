/*
 * Streams a practice quiz as HTML while its questions arrive. The constructor writes from the
 * doctype to the opening form tag, add() appends one fieldset per question, and finish() closes
 * the form and adds the script, so the calls must come in that order, with finish() last and once.
 * All of them write through page_, and next_ carries the question number from one add() to the
 * next. A stored answer goes through keyLetters() and then answerKey(), which ties it to the
 * page's salt and that number.
 */
#include "core/web/modern_practice_page.h"

#include "core/error.h"
#include "core/store/value.h"
#include "core/version.h"
#include "core/web/engine_text.h"

#include <QCryptographicHash>

namespace examora
{

using namespace Qt::Literals::StringLiterals;

namespace
{

const QLatin1StringView kLetter[5] = {"A"_L1, "B"_L1, "C"_L1, "D"_L1, "E"_L1};
const QLatin1StringView kLower[5] = {"a"_L1, "b"_L1, "c"_L1, "d"_L1, "e"_L1};

const QString kDefaultTitle = u"Examora Practice Exam"_s;
const QString kDefaultInstructions =
    u"Choose your answers, then press Check answers at the end of the page. Each question is "
    "then marked right or wrong, with its explanation, and you can try again."_s;

// A text inside <title>, where markup does not work: shown as its characters.
QString titleText(const QString& title)
{
    return title.toHtmlEscaped();
}

// A missing value counts as blank too, and is tested first because only a present one can be
// dereferenced.
bool isBlankText(const Text& text)
{
    return !text || isBlank(*text);
}

} // namespace

QString keyLetters(const Text& answer)
{
    const QString stored = orEmpty(answer).toUpper();
    QString letters;
    // Walking the fixed letters instead of the stored text sets the order and drops repeats and
    // other characters: "c, a, C" gives "AC", and a missing answer gives an empty text.
    for (QLatin1StringView letter : kLetter)
        if (stored.contains(letter))
            letters += letter;
    return letters;
}

QString answerKey(const QString& salt, qint64 number, const QString& letters)
{
    // The number makes equal answers hash differently from question to question: salt "s",
    // question 3 and letters "AC" hash "s:3:AC". The page's script must join the same parts in the
    // same way, or no choice would match.
    const QString text = salt + u':' + QString::number(number) + u':' + letters;
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

ModernPracticePage::ModernPracticePage(QIODevice& out, const QString& title,
                                       const QString& instructions, const QString& salt)
    : page_(out), salt_(salt)
{
    const QString shownTitle = isBlank(title) ? kDefaultTitle : title;
    page_ << "<!DOCTYPE html>"_L1 << crlf;
    page_ << "<html lang=\"en\">"_L1 << crlf;
    page_ << "<head>"_L1 << crlf;
    page_ << "<meta charset=\"utf-8\">"_L1 << crlf;
    page_ << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"_L1 << crlf;
    page_ << "<meta name=\"generator\" content=\"Examora "_L1 << kVersionMajor << "."_L1
          << kVersionMinor << "\">"_L1 << crlf;
    page_ << "<title>"_L1 << titleText(shownTitle) << "</title>"_L1 << crlf;
    page_ << "<style>"_L1 << crlf;
    // The style and script are files of their own in the program.
    page_.line(builtInText(u"modern_page.css"_s));
    page_ << "</style>"_L1 << crlf;
    page_ << "</head>"_L1 << crlf;
    page_ << "<body>"_L1 << crlf;
    page_ << "<main>"_L1 << crlf;
    // The heading takes the title as typed, so markup works here, unlike in the title element
    // above.
    page_ << "<h1>"_L1 << shownTitle << "</h1>"_L1 << crlf;
    page_ << "<div class=\"instructions\"><p>"_L1
          << (isBlank(instructions) ? kDefaultInstructions : instructions) << "</p></div>"_L1
          << crlf;
    // The browser is not to put back ticks of an earlier visit: the page starts afresh.
    page_ << "<form id=\"quiz\" autocomplete=\"off\" data-salt=\""_L1 << salt_ << "\">"_L1 << crlf;
}

void ModernPracticePage::add(const Question& q)
{
    // Counting up before use makes the first question 1, with the id "q1" and option ids "q1a",
    // "q1b" and so on.
    const qint64 n = ++next_;
    const QString id = u"q"_s + QString::number(n);
    // A type that is neither of these two is shown as multiple choice, with radio buttons.
    const bool multiple = q.type == kMultipleAnswer;
    const bool trueFalse = q.type == kTrueFalse;
    const QLatin1StringView label = trueFalse  ? "(True/False)"_L1
                                    : multiple ? "(Multiple Answer)"_L1
                                               : "(Multiple Choice)"_L1;
    // True/False shares the kind "single" with multiple choice; the key is made with the same n
    // that data-number shows, which the hash depends on.
    page_ << "<fieldset class=\"question\" id=\""_L1 << id << "\" data-number=\""_L1 << n
          << "\" data-kind=\""_L1 << (multiple ? "multiple"_L1 : "single"_L1) << "\" data-key=\""_L1
          << answerKey(salt_, n, keyLetters(q.answer)) << "\">"_L1 << crlf;
    page_ << "<legend><span class=\"number\">Question "_L1 << n
          << "</span> <span class=\"kind\">"_L1 << label << "</span> <span class=\"text\">"_L1
          << orEmpty(q.question) << "</span></legend>"_L1 << crlf;
    page_ << "<div class=\"choices\">"_L1 << crlf;
    // Letters follow the index, not the count of options shown: when C is blank and D is given,
    // the page offers A, B and D, so D still agrees with the stored answer.
    for (int i = 0; i < 5; ++i) {
        const Text& text = q.responses[size_t(i)];
        // A and B always; a True/False question offers no more, the others C to E when given.
        if (i >= 2 && (trueFalse || isBlankText(text)))
            continue;
        // The shared name groups a question's radio buttons so that one choice replaces another,
        // while the id with its letter links each label to its own input.
        page_ << "<div class=\"choice\"><input type=\""_L1
              << (multiple ? "checkbox"_L1 : "radio"_L1) << "\" name=\""_L1 << id << "\" id=\""_L1
              << id << kLower[i] << "\" value=\""_L1 << kLetter[i] << "\"><label for=\""_L1 << id
              << kLower[i] << "\"><span class=\"letter\">"_L1 << kLetter[i] << ")</span> "_L1
              << orEmpty(text) << "</label></div>"_L1 << crlf;
    }
    page_ << "</div>"_L1 << crlf;
    page_ << "<p class=\"mark\" hidden></p>"_L1 << crlf;
    // The blank test also rules out a missing explanation, which makes the dereference below
    // valid.
    if (!isBlankText(q.explanation))
        page_ << "<div class=\"explanation\" hidden>"_L1 << *q.explanation << "</div>"_L1 << crlf;
    page_ << "</fieldset>"_L1 << crlf;
}

void ModernPracticePage::finish()
{
    page_ << "<div id=\"result\" class=\"result\" role=\"status\" tabindex=\"-1\" hidden></div>"_L1
          << crlf;
    page_ << "<div class=\"actions\"><button type=\"submit\">Check answers</button>"_L1
          << "<button type=\"button\" id=\"again\" class=\"secondary\" hidden>Try again</button>"
             "</div>"_L1
          << crlf;
    page_ << "</form>"_L1 << crlf;
    page_ << "</main>"_L1 << crlf;
    // The script stands after the form, so the questions and buttons are already in the document
    // when it runs.
    page_ << "<script>"_L1 << crlf;
    page_.line(builtInText(u"modern_page.js"_s));
    page_ << "</script>"_L1 << crlf;
    page_ << "</body>"_L1 << crlf;
    page_ << "</html>"_L1 << crlf;
    page_.finish();
}

void write_modern_practice_page(QIODevice& out, const std::vector<Question>& exam,
                                const QString& title, const QString& instructions,
                                const QString& salt)
{
    // Tested ahead of the constructor, which already writes the head of the page to the device.
    if (exam.empty())
        throw Error::noCurrentRecord();
    ModernPracticePage page(out, title, instructions, salt);
    for (const Question& q : exam)
        page.add(q);
    page.finish();
}

} // namespace examora
