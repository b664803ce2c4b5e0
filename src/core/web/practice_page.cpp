/*
 * Composes a self-grading HTML page whose script holds the answers and whose form sets the
 * script's variables. The exam is read in up to three passes: one gathers kinds and answers for
 * the script, one writes the questions, and one writes the answer blocks. The parts meet only
 * through element names derived from a question's number, so each pass must give the same
 * questions in the same order. The writers also depend on their sequence, since some open an
 * element that a later one closes.
 */
#include "core/web/practice_page.h"

#include "core/error.h"
#include "core/store/value.h"
#include "core/version.h"
#include "core/web/page_lines.h"
#include "core/web/reset_html.h"

namespace examora
{

using namespace Qt::Literals::StringLiterals;

namespace
{

// The literal also has a terminating zero, so the writer passes the length 3 explicitly.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

const QLatin1StringView kLetter[5] = {"A"_L1, "B"_L1, "C"_L1, "D"_L1, "E"_L1};

enum class Kind { TrueFalse, MultipleChoice, MultipleAnswer, Other };

// A missing or unknown type gives Other, which the form treats like multiple choice: radio buttons
// and the same label.
Kind kindOf(const Question& q)
{
    if (q.type == kTrueFalse)
        return Kind::TrueFalse;
    if (q.type == kMultipleChoice)
        return Kind::MultipleChoice;
    if (q.type == kMultipleAnswer)
        return Kind::MultipleAnswer;
    return Kind::Other;
}

QLatin1StringView labelOf(Kind kind)
{
    switch (kind) {
    case Kind::TrueFalse:
        return " (True/False) "_L1;
    case Kind::MultipleAnswer:
        return " (Multiple Answer) "_L1;
    default:
        return " (Multiple Choice) "_L1;
    }
}

// A column written as a value on its own: one without a value shows as the word Null. Inside
// composed lines a column without a value adds nothing (orEmpty).
QString printed(const Text& text)
{
    return text ? *text : u"Null"_s;
}

// True both for a column without a value and for one holding only blanks; when it is false, the
// text can be dereferenced.
bool isBlankText(const Text& text)
{
    return !text || isBlank(*text);
}

// What the script's passes need of a question: its kind and its answer, kept for the whole
// exam while the questions themselves are read again for the passes that show them.
struct Brief {
    Kind kind;
    Text answer;
};

// One question as a pass sees it: its number, its names and its kind.
struct Entry {
    const Question& q;
    qint64 number;
    ElementNames names;
    Kind kind;
};

// Hands each question of the pass to `take` as an entry, in exam order.
void forEachEntry(const QuestionPass& pass, const std::function<void(const Entry&)>& take)
{
    qint64 counter = 0;
    pass([&](const Question& q) {
        ++counter;
        Entry e{q, counter, {}, kindOf(q)};
        reset_html(e.names, counter);
        take(e);
    });
}

// Gives the same names for a number as forEachEntry() does, which lets the script and the index
// refer to questions without reading them again.
ElementNames namesOf(qint64 number)
{
    ElementNames names;
    reset_html(names, number);
    return names;
}

// Leaves the SCRIPT element open: the declarations and both functions go inside it, and
// writeClearing() closes it.
void writeHead(PageLines& out, const QString& title)
{
    out << "<HTML>"_L1 << crlf;
    out << "<META NAME = \"GENERATOR\"CONTENT = \"EXAMORA "_L1 << kVersionMajor << "."_L1
        << kVersionMinor << "\">"_L1 << crlf;
    if (isBlank(title)) {
        out << "<title>Examora Practice Exam</title>"_L1 << crlf;
        out << "<h2><center>Examora Practice Exam</center></h2>"_L1 << crlf;
    } else {
        out << "<title>"_L1 << title << "</title>"_L1 << crlf;
        out << "<h2><center>"_L1 << title << "</center></h2>"_L1 << crlf;
    }
    out << "<body bgcolor =\"#ffffff\">"_L1 << crlf;
    out << "<font face=\"ARIAL\">"_L1 << crlf;
    out << "<SCRIPT LANGUAGE = \"JAVASCRIPT\">"_L1 << crlf;
}

void writeChoiceResets(PageLines& out, const ElementNames& n)
{
    for (int i = 0; i < 5; ++i)
        out << n.choice(i) << "=\"\""_L1 << crlf;
}

// Sets the script's starting state outside any function, so the variables are global and shared by
// the onclick handlers, scoretest() and clearzz(). The "N" is none of the letters A to E, so a
// question that was never clicked differs from an answer such as "C" and counts as missed.
void writeDeclarations(PageLines& out, const std::vector<Brief>& briefs)
{
    for (size_t i = 0; i < briefs.size(); ++i) {
        const ElementNames names = namesOf(qint64(i) + 1);
        out << names.answer << "=\""_L1 << orEmpty(briefs[i].answer) << "\""_L1 << crlf;
        out << names.aa << "=\"N\""_L1 << crlf;
        if (briefs[i].kind == Kind::MultipleAnswer)
            writeChoiceResets(out, names);
    }
}

// Writes one comparison per question into scoretest(). Each mismatch adds to `a` and appends the
// question's text to `incorrect`; `a` is only tested against zero, and the message lists the
// missed questions from `incorrect`. Both are set again at the start, so the student can grade,
// change an answer and grade once more.
void writeGrading(PageLines& out, const std::vector<Brief>& briefs)
{
    out << "function scoretest (form) {"_L1 << crlf;
    out << "a=0"_L1 << crlf;
    out << "incorrect=\"\""_L1 << crlf;
    for (size_t i = 0; i < briefs.size(); ++i) {
        const ElementNames n = namesOf(qint64(i) + 1);
        // The five variables are joined as strings in a fixed order, so the order of clicking does
        // not matter: with "A" in the first, "C" in the third and the others empty, the result is
        // "AC". The stored answer has to list its letters in that same order to match.
        if (briefs[i].kind == Kind::MultipleAnswer)
            out << n.aa << "="_L1 << n.aaa << "+"_L1 << n.aab << "+"_L1 << n.aac << "+"_L1 << n.aad
                << "+"_L1 << n.aae << crlf;
        out << "if  ("_L1 << n.aa << "!="_L1 << n.answer << ") {"_L1 << crlf;
        out << "a=a+1"_L1 << crlf;
        out << "incorrect=incorrect+\""_L1 << n.missed << "\""_L1 << crlf;
        out << "}"_L1 << crlf;
    }
    out << "if (a==0) {"_L1 << crlf;
    out << "var grade = \"Congratulations!  All Questions Answered Correctly!!\""_L1 << crlf;
    out << "window.status = \"Congratulations! All Questions Answered Correctly!!\""_L1 << crlf;
    out << "alert(grade)}"_L1 << crlf;
    out << "else {"_L1 << crlf;
    out << "var grade = \"You Missed Question(s) \" + incorrect + \" \""_L1 << crlf;
    out << "window.status = \"You Missed Question(s) \" + incorrect + \" \""_L1 << crlf;
    out << "alert(grade)}"_L1 << crlf;
    out << "}"_L1 << crlf;
}

// Puts back the starting values of writeDeclarations() but leaves the correct answers alone. The
// reset button itself only clears the form's controls; without this function the script would go
// on grading the choices made before.
void writeClearing(PageLines& out, const std::vector<Brief>& briefs)
{
    out << "function clearzz() {"_L1 << crlf;
    out << "window.status=\" \""_L1 << crlf;
    for (size_t i = 0; i < briefs.size(); ++i) {
        const ElementNames names = namesOf(qint64(i) + 1);
        out << names.aa << "=\"N\""_L1 << crlf;
        if (briefs[i].kind == Kind::MultipleAnswer)
            writeChoiceResets(out, names);
    }
    out << "}"_L1 << crlf;
    out << "</script>"_L1 << crlf;
}

// Opens the form that the questions go into; writeButtonsAndIndex() closes it after the buttons,
// which need to be inside it for this.form and the reset to work.
void writeInstructions(PageLines& out, const QString& instructions)
{
    if (isBlank(instructions))
        out << "<p>This is a self-grading exam.  Answers are entered by clicking the button "
               "corresponding to your selection.  The examination is scored by clicking 'Grade "
               "Test' at the bottom of the form.  Correct answers and explanations are found "
               "through hyperlinks at the bottom of the page.  You may bypass taking the "
               "examination and simply view the answers by clicking the answer hyperlinks.</p>"_L1
            << crlf;
    else
        out << "<p>"_L1 << instructions << "</p>"_L1 << crlf;
    // The browser puts back no ticks when the student returns to the page with Back: the script
    // starts afresh then, and grading ticks it does not know of would call them all missed.
    out << "<hr><br><form name=\"form\" autocomplete=\"off\">"_L1 << crlf;
}

void writeQuestions(PageLines& out, const PracticeExam& exam)
{
    // The questions show their texts only.
    forEachEntry(exam.forEachText ? exam.forEachText : exam.forEach, [&](const Entry& e) {
        const ElementNames& n = e.names;
        out << "<a name =\""_L1 << n.q << "\">"_L1 << crlf;
        out << "<p> Question #"_L1
            << " "_L1 << e.number << labelOf(e.kind) << orEmpty(e.q.question) << crlf;
        out << "<ol>"_L1 << crlf;
        const bool checkBoxes = e.kind == Kind::MultipleAnswer;
        for (int i = 0; i < 5; ++i) {
            const Text& text = e.q.responses[size_t(i)];
            // A and B are shown even when blank; C to E are left out when blank, and for
            // True/False in any case. The letters do not move up: with C blank and D filled, the
            // choices read A, B, D, so a click still gives the letter that the stored answer uses.
            if (i >= 2 && (e.kind == Kind::TrueFalse || isBlankText(text)))
                continue;
            // The inputs of a question share one name, which makes its radio buttons exclude each
            // other. The onclick value has no quotes around it because the script in it uses
            // double quotes, so it must not contain a blank.
            out << "<input type=\""_L1 << (checkBoxes ? "checkbox"_L1 : "radio"_L1)
                << "\" name=\""_L1 << n.q << "\" onclick="_L1;
            if (checkBoxes) // the letter while ticked, nothing once cleared again
                out << n.choice(i) << "=this.checked?\""_L1 << kLetter[i] << "\":\"\""_L1;
            else
                out << n.aa << "=\""_L1 << kLetter[i] << "\""_L1;
            out << "> "_L1 << kLetter[i] << ") "_L1 << orEmpty(text) << "<br>"_L1 << crlf;
        }
        out << "</ol>"_L1 << crlf;
    });
}

void writeButtonsAndIndex(PageLines& out, qint64 count)
{
    out << "<hr>"_L1 << crlf;
    out << "<input type=\"button\" name=\"submit\" value=\"Grade "
           "Examination\"onclick=scoretest(this.form)>"_L1
        << crlf;
    out << "<input type=\"reset\" name=\"reset\" value=\"Reset Answers\" onclick=clearzz()>"_L1
        << crlf;
    out << "</form>"_L1 << crlf;
    out << "<p>"_L1 << crlf;
    // The BACK link of each answer block leads to this anchor.
    out << "<a name=\"links\">"_L1 << crlf;
    out << "<h4>Correct Answers</h4>"_L1 << crlf;
    // The comma belongs to the text of the link after it, so the first link has none: the list
    // reads 1, 2, 3 without a trailing comma.
    for (qint64 number = 1; number <= count; ++number)
        out << "<a href=\""_L1 << namesOf(number).hashM << (number == 1 ? "\">"_L1 : "\">, "_L1)
            << number << "</a>"_L1 << crlf;
}

// The spacer in front of each answer block: 38 empty lines keep one block apart from the next.
const QLatin1StringView kSpacer("<pre>\r\n"
                                "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                                "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                                "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                                "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                                "</pre>");

void writeAnswerBlocks(PageLines& out, const PracticeExam& exam)
{
    // Uses the full pass, since a block needs the answer and the explanation as well as the texts.
    forEachEntry(exam.forEach, [&](const Entry& e) {
        const Question& q = e.q;
        // Other has no answer layout of its own, so no block is written. The question has been
        // counted already, and later blocks keep their numbers.
        if (e.kind == Kind::Other)
            return;
        out << kSpacer << crlf;
        out << "<a name=\""_L1 << e.names.m << "\"><p>"_L1 << crlf;
        out << "Question #"_L1
            << " "_L1 << e.number << " "_L1 << labelOf(e.kind) << printed(q.question) << "</p>"_L1
            << crlf;
        switch (e.kind) {
        case Kind::TrueFalse:
            // Response A stands for True; the stored response texts are not used here.
            out << "<p> Answer: "_L1 << (q.answer == u"A"_s ? "True"_L1 : "False"_L1) << crlf;
            out << "</p><p><i>"_L1;
            break;
        case Kind::MultipleChoice:
            out << "<p> Answer: "_L1;
            // The whole answer must be a single letter for a response to be printed: "C" prints
            // the third one, while "AC" equals none of the five.
            for (int i = 0; i < 5; ++i)
                if (q.answer && *q.answer == kLetter[i])
                    out << "("_L1 << kLetter[i] << ") "_L1 << printed(q.responses[size_t(i)])
                        << crlf;
            out << "</p><p><i>"_L1 << crlf;
            break;
        // Only multiple answer gets here, since Other has returned above. Each correct response
        // has its own line, and a blank one is passed over.
        default:
            for (int i = 0; i < 5; ++i) {
                const Text& text = q.responses[size_t(i)];
                if (q.isCorrect(i) && !isBlankText(text))
                    out << "<p> ("_L1 << kLetter[i] << ") "_L1 << *text << "<BR>"_L1 << crlf;
            }
            out << "</p><p><i>"_L1 << crlf;
            break;
        }
        // The italic element is opened in each case above and closed below whether or not there is
        // an explanation, so the markup stays paired.
        if (!isBlankText(q.explanation))
            out << *q.explanation << crlf;
        out << "</i> <a href=\"#links\">BACK</a></p>"_L1 << crlf;
    });
}

} // namespace

void write_practice_page_from(QIODevice& device, const PracticeExam& exam, const QString& title,
                              const QString& instructions)
{
    // Thrown before a PageLines exists, so an empty exam puts no byte on the device.
    if (exam.count == 0) // before the page begins
        throw Error::noCurrentRecord();
    PageLines out(device);
    out.bytes(kByteOrderMark, 3);
    writeHead(out, title);
    std::vector<Brief> briefs;
    briefs.reserve(size_t(exam.count));
    // The lighter passes are optional: a caller that gives only forEach, as write_practice_page()
    // does, has it used for all the passes.
    const QuestionPass& script =
        exam.forEachTypeAndAnswer ? exam.forEachTypeAndAnswer : exam.forEach;
    script([&](const Question& q) { briefs.push_back({kindOf(q), q.answer}); });
    writeDeclarations(out, briefs);
    writeGrading(out, briefs);
    writeClearing(out, briefs);
    // Taken from the questions that were read, and before the list is emptied on the next line, so
    // the index has one link for each question the script grades.
    const qint64 count = qint64(briefs.size());
    briefs = {};
    writeInstructions(out, instructions);
    writeQuestions(out, exam);
    writeButtonsAndIndex(out, count);
    writeAnswerBlocks(out, exam);
    // Needed for a failed last write to be reported, because the destructor of PageLines drops the
    // error.
    out.finish();
}

// Wraps the vector in a pass that can be run repeatedly. The lambda refers to `exam` without
// copying it, which holds because the page is finished before this call returns.
void write_practice_page(QIODevice& device, const std::vector<Question>& exam, const QString& title,
                         const QString& instructions)
{
    write_practice_page_from(device,
                             {qint64(exam.size()),
                              [&](const std::function<void(const Question&)>& take) {
                                  for (const Question& q : exam)
                                      take(q);
                              }},
                             title, instructions);
}

} // namespace examora
