#include "core/web/practice_page.h"

#include "core/error.h"
#include "core/store/database.h"
#include "core/store/recordset.h"
#include "core/store/value.h"
#include "core/version.h"
#include "core/web/page_lines.h"
#include "core/web/reset_html.h"

namespace examora
{

using namespace Qt::Literals::StringLiterals;

namespace
{

// The question counter is a 16-bit integer.
constexpr int kLastQuestionNumber = 32767;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

const QString kResponse[5] = {u"RESPONSEA"_s, u"RESPONSEB"_s, u"RESPONSEC"_s, u"RESPONSED"_s,
                              u"RESPONSEE"_s};
const QString kCheck[5] = {u"CHECK_A"_s, u"CHECK_B"_s, u"CHECK_C"_s, u"CHECK_D"_s, u"CHECK_E"_s};
const QString kLetter[5] = {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s};

// OUT_BIN begins with QUESTION and ANSWER; two answer blocks read them by position.
constexpr int kQuestionPosition = 0;
constexpr int kAnswerPosition = 1;

enum class Kind { TrueFalse, MultipleChoice, MultipleAnswer, Other };

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// A column inside a composed line: a column without a value adds nothing.
QString joined(const QVariant& v)
{
    return isNull(v) ? QString() : v.toString();
}

// A column written as a value on its own: one without a value shows as the word Null.
QString printed(const QVariant& v)
{
    return isNull(v) ? u"Null"_s : v.toString();
}

Kind kindOf(const Recordset& rows)
{
    const QVariant type = rows.value(u"QUESTION_TYPE"_s);
    if (equalsText(type, u"TF"_s))
        return Kind::TrueFalse;
    if (equalsText(type, u"MC"_s))
        return Kind::MultipleChoice;
    if (equalsText(type, u"MA"_s))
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

// One pass over every row from the first, numbering them from 1.
template <typename Body> void eachRow(Recordset& rows, Body&& body)
{
    ElementNames names;
    rows.moveFirst();
    for (int counter = 1; !rows.eof(); ++counter) {
        if (counter > kLastQuestionNumber)
            throw Error(6, u"Overflow"_s);
        reset_html(names, counter);
        body(names, counter);
        rows.moveNext();
    }
}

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

void writeDeclarations(PageLines& out, Recordset& rows)
{
    eachRow(rows, [&](const ElementNames& n, int) {
        out << n.answer << "=\""_L1 << joined(rows.value(u"ANSWER"_s)) << "\""_L1 << crlf;
        out << n.aa << "=\"N\""_L1 << crlf;
        if (kindOf(rows) == Kind::MultipleAnswer)
            writeChoiceResets(out, n);
    });
}

void writeGrading(PageLines& out, Recordset& rows)
{
    out << "function scoretest (form) {"_L1 << crlf;
    out << "a=0"_L1 << crlf;
    out << "incorrect=\"\""_L1 << crlf;
    eachRow(rows, [&](const ElementNames& n, int) {
        if (kindOf(rows) == Kind::MultipleAnswer)
            out << n.aa << "="_L1 << n.aaa << "+"_L1 << n.aab << "+"_L1 << n.aac << "+"_L1 << n.aad
                << "+"_L1 << n.aae << crlf;
        out << "if  ("_L1 << n.aa << "!="_L1 << n.answer << ") {"_L1 << crlf;
        out << "a=a+1"_L1 << crlf;
        out << "incorrect=incorrect+\""_L1 << n.missed << "\""_L1 << crlf;
        out << "}"_L1 << crlf;
    });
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

void writeClearing(PageLines& out, Recordset& rows)
{
    out << "function clearzz() {"_L1 << crlf;
    out << "window.status=\" \""_L1 << crlf;
    eachRow(rows, [&](const ElementNames& n, int) {
        out << n.aa << "=\"N\""_L1 << crlf;
        if (kindOf(rows) == Kind::MultipleAnswer)
            writeChoiceResets(out, n);
    });
    out << "}"_L1 << crlf;
    out << "</script>"_L1 << crlf;
}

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
    out << "<hr><br><form name=\"form\">"_L1 << crlf;
}

void writeQuestions(PageLines& out, Recordset& rows)
{
    eachRow(rows, [&](const ElementNames& n, int number) {
        const Kind kind = kindOf(rows);
        out << "<a name =\""_L1 << n.q << "\">"_L1 << crlf;
        out << "<p> Question #"_L1
            << " "_L1 << number << labelOf(kind) << joined(rows.value(u"QUESTION"_s)) << crlf;
        out << "<ol>"_L1 << crlf;
        const bool checkBoxes = kind == Kind::MultipleAnswer;
        for (int i = 0; i < 5; ++i) {
            const QVariant text = rows.value(kResponse[i]);
            if (i >= 2 && (kind == Kind::TrueFalse || isBlank(text)))
                continue;
            out << "<input type=\""_L1 << (checkBoxes ? "checkbox"_L1 : "radio"_L1)
                << "\" name=\""_L1 << n.q << "\" onclick="_L1;
            if (checkBoxes) // the letter while ticked, nothing once cleared again
                out << n.choice(i) << "=this.checked?\""_L1 << kLetter[i] << "\":\"\""_L1;
            else
                out << n.aa << "=\""_L1 << kLetter[i] << "\""_L1;
            out << "> "_L1 << kLetter[i] << ") "_L1 << joined(text) << "<br>"_L1 << crlf;
        }
        out << "</ol>"_L1 << crlf;
    });
}

void writeButtonsAndIndex(PageLines& out, Recordset& rows)
{
    out << "<hr>"_L1 << crlf;
    out << "<input type=\"button\" name=\"submit\" value=\"Grade "
           "Examination\"onclick=scoretest(this.form)>"_L1
        << crlf;
    out << "<input type=\"reset\" name=\"reset\" value=\"Reset Answers\" onclick=clearzz()>"_L1
        << crlf;
    out << "</form>"_L1 << crlf;
    out << "<p>"_L1 << crlf;
    out << "<a name=\"links\">"_L1 << crlf;
    out << "<h4>Correct Answers</h4>"_L1 << crlf;
    eachRow(rows, [&](const ElementNames& n, int number) {
        out << "<a href=\""_L1 << n.hashM << (number == 1 ? "\">"_L1 : "\">, "_L1) << number
            << "</a>"_L1 << crlf;
    });
}

void writeAnswerBlocks(PageLines& out, Recordset& rows)
{
    eachRow(rows, [&](const ElementNames& n, int number) {
        const Kind kind = kindOf(rows);
        if (kind == Kind::Other)
            return;
        out << "<pre>"_L1 << crlf;
        for (int i = 0; i < 38; ++i)
            out << crlf;
        out << "</pre>"_L1 << crlf;
        out << "<a name=\""_L1 << n.m << "\"><p>"_L1 << crlf;
        const QVariant question = kind == Kind::MultipleAnswer ? rows.value(kQuestionPosition)
                                                               : rows.value(u"QUESTION"_s);
        out << "Question #"_L1
            << " "_L1 << number << " "_L1 << labelOf(kind) << printed(question) << "</p>"_L1
            << crlf;
        switch (kind) {
        case Kind::TrueFalse:
            out << "<p> Answer: "_L1
                << (equalsText(rows.value(kAnswerPosition), u"A"_s) ? "True"_L1 : "False"_L1)
                << crlf;
            out << "</p><p><i>"_L1;
            break;
        case Kind::MultipleChoice: {
            out << "<p> Answer: "_L1;
            const QVariant answer = rows.value(u"ANSWER"_s);
            for (int i = 0; i < 5; ++i)
                if (equalsText(answer, kLetter[i]))
                    out << "("_L1 << kLetter[i] << ") "_L1 << printed(rows.value(kResponse[i]))
                        << crlf;
            out << "</p><p><i>"_L1 << crlf;
            break;
        }
        default:
            for (int i = 0; i < 5; ++i) {
                const QVariant text = rows.value(kResponse[i]);
                if (equalsText(rows.value(kCheck[i]), u"1"_s) && !isBlank(text))
                    out << "<p> ("_L1 << kLetter[i] << ") "_L1 << text.toString() << "<BR>"_L1
                        << crlf;
            }
            out << "</p><p><i>"_L1 << crlf;
            break;
        }
        const QVariant explanation = rows.value(u"EXPLANATION"_s);
        if (!isBlank(explanation))
            out << explanation.toString() << crlf;
        out << "</i> <a href=\"#links\">BACK</a></p>"_L1 << crlf;
    });
}

} // namespace

void write_practice_page(QIODevice& device, Database& store, const QString& title,
                         const QString& instructions)
{
    // One read of the data file for all six passes: they see the same rows, and the file is
    // locked once rather than at every row.
    Database::Transaction reading(store);
    auto rows = store.openTable(u"OUT_BIN"_s);
    rows->moveFirst(); // an empty exam fails here, before the page begins
    PageLines out(device);
    out.bytes(kByteOrderMark, 3);
    writeHead(out, title);
    writeDeclarations(out, *rows);
    writeGrading(out, *rows);
    writeClearing(out, *rows);
    writeInstructions(out, instructions);
    writeQuestions(out, *rows);
    writeButtonsAndIndex(out, *rows);
    writeAnswerBlocks(out, *rows);
    out.finish();
    reading.commit(); // changes nothing
}

} // namespace examora
