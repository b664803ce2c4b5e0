/*
 * Writes an exam as one ASP page whose VBScript holds the settings, the questions and then a
 * stored program. create_asp asks for the file name and hands over to writePage, which counts the
 * rows of OUT_BIN, writes the declarations and settings, adds one block of assignments per row,
 * and ends with the text from the script table. That order matters, since the arrays must be
 * declared before the assignments fill them. Errors thrown on the way come back to create_asp,
 * which reports them and stops.
 */
#include "web/create_asp.h"

#include "app/platform.h"
#include "app/shared_commands.h"
#include "store/database.h"
#include "store/error.h"
#include "store/value.h"
#include "web/asp_values.h"
#include "web/page_file.h"

namespace examora
{

namespace
{

// The two defaults go into the page without aspEscaped, so a double quote in them would end the
// VBScript string early.
const QString kDefaultInstructions = QStringLiteral(
    "Please choose the best answer.  For some questions, more than one answer may appear to be "
    "correct.  In this case you should choose the answer that is most appropriate.");
const QString kDefaultTitle = QStringLiteral("Computer Based Examination");

// Adds only the outer quotes: text that may hold quotes of its own must be escaped before it comes
// here.
QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The escaped text of a column of the current row; a column without a value throws 94.
QString columnText(const Recordset& rows, const QString& column)
{
    return aspEscaped(textOf(rows.value(column)));
}

// Leaves the rows at the first record, where writePage starts its loop. A count of 32767, the
// largest signed 16-bit number, still passes; 32768 throws.
int questionCount(Recordset& rows)
{
    rows.moveLast();
    const int count = rows.recordCount();
    if (count > 32767)
        throw Error(6, QStringLiteral("Overflow"));
    rows.moveFirst();
    return count;
}

// The count is both the bound of each question array and the value of rnumber. VBScript arrays
// start at 0 and include their bound, so 20 questions give question(20), of which indexes 0 to 19
// are filled.
void writeHead(PageFile& page, Platform& platform, const ServerExamOptions& options,
               const QString& fileTitle, int count)
{
    const QString n = QString::number(count);
    page.writeLine(QStringLiteral("<%@ Language=VBScript%>"));
    page.writeLine(QStringLiteral("<%"));
    page.writeLine(QLatin1Char('\'') + QString(35, QLatin1Char('x')));
    page.writeLine(QStringLiteral("'xxxxxxxxxxxxxx Declarations"));
    page.writeLine();
    for (const char* array : {"question", "responsea", "responseb", "responsec", "responsed",
                              "responsee", "question_type", "qanswer", "explanation"})
        page.writeLine(QStringLiteral("dim ") + QLatin1String(array) + QLatin1Char('(') + n +
                       QLatin1Char(')'));
    page.writeLine(QStringLiteral(
        "dim instructions, body, title, id, header, footer, pfile, ccount, expire, ncount"));
    page.writeLine(QStringLiteral("dim db, rs"));
    page.writeLine(QStringLiteral("dim correct, wrong"));
    page.writeLine(QStringLiteral("dim rnumber"));
    page.writeLine(QStringLiteral("dim email, email_to, email_server"));
    page.writeLine(QStringLiteral("dim answer(100)"));
    page.writeLine();
    page.writeLine();
    page.writeLine(QLatin1Char('\'') + QString(36, QLatin1Char('x')));
    page.writeLine(QStringLiteral("'xxxxxxxxxx operationalize your global variables"));
    page.writeLine(QStringLiteral("rnumber = ") + n);
    // The id is the time stamp followed by a number from the random source. That source is drawn
    // on here first and for the password's salt later, so changing the order changes both for a
    // fixed sequence.
    const QString stamp = examStamp(platform.clock.now());
    page.writeLine(QStringLiteral("id = ") +
                   quoted(stamp + QString::number(examNumber(platform.random.next()))));
    page.writeLine(QStringLiteral("instructions = ") +
                   quoted(isBlank(options.instructions) ? kDefaultInstructions
                                                        : aspEscaped(options.instructions)));
    page.writeLine(QStringLiteral("title = ") +
                   quoted(isBlank(options.title) ? kDefaultTitle : aspEscaped(options.title)));
    page.writeLine(QStringLiteral("pfile = ") + quoted(aspFileName(fileTitle)));
    // Doubled quotes are VBScript's way to write one quote inside a string, so body holds a tag
    // with "white" in single double quotes.
    page.writeLine(QStringLiteral("body = \"<body bgcolor=\"\"white\"\">\""));
    page.writeLine(QStringLiteral("email = ") +
                   quoted(options.mailResults ? QStringLiteral("yes") : QStringLiteral("no")));
    page.writeLine(QStringLiteral("email_to = ") + quoted(aspEscaped(options.email)));
    page.writeLine(QStringLiteral("email_server = ") + quoted(aspEscaped(options.server)));
    // Only a salted hash of the password goes into the page, never the password itself.
    const QString password = trimBlanks(options.password);
    page.writeLine(QStringLiteral("password = ") +
                   quoted(aspEscaped(passwordHash(password, passwordSalt(platform.random)))));
}

// Writes the current row and does not move on; the caller does that. The index counts from 0 and
// the heading from 1, so the first row fills question(0) under the heading Question 1.
void writeQuestion(PageFile& page, const Recordset& rows, int i)
{
    const QString index = QString::number(i);
    // Each call writes one line, such as qanswer(0) = "B" for an ANSWER of B in the first row.
    auto assign = [&](const char* array, const char* column) {
        page.writeLine(QLatin1String(array) + QLatin1Char('(') + index + QStringLiteral(") = ") +
                       quoted(columnText(rows, QLatin1String(column))));
    };
    page.writeLine(QLatin1Char('\'') + QString(33, QLatin1Char('x')));
    page.writeLine(QStringLiteral("'xxxxxxxxxxxx Question ") + QString::number(i + 1));
    page.writeLine();
    assign("question_type", "QUESTION_TYPE");
    assign("question", "QUESTION");
    assign("responsea", "RESPONSEA");
    assign("responseb", "RESPONSEB");
    assign("responsec", "RESPONSEC");
    assign("responsed", "RESPONSED");
    assign("responsee", "RESPONSEE");
    assign("qanswer", "ANSWER");
    assign("explanation", "EXPLANATION");
    page.writeLine();
    page.writeLine();
}

void writePage(Platform& platform, Database& store, const ServerExamOptions& options,
               const SaveAsChoice& choice)
{
    auto rows = store.openTable(QStringLiteral("OUT_BIN"));
    // Counted before the page file is opened, so an exam with too many questions fails before any
    // file is touched.
    const int count = questionCount(*rows);
    PageFile page(choice.fileName);
    writeHead(page, platform, options, choice.fileTitle, count);
    // The loop ends with the rows, not with the count, so the table must not grow in between: the
    // arrays were declared from the count.
    for (int i = 0; !rows->eof(); ++i) {
        writeQuestion(page, *rows, i);
        rows->moveNext();
    }
    rows->close();

    // The program comes from the first row alone and goes in as it stands, without escaping,
    // because it is code and not a string. It follows the assignments, so the variables are set
    // when it runs.
    auto script = store.openTable(QStringLiteral("script"));
    script->moveFirst();
    page.writeLine(textOf(script->value(QStringLiteral("program"))));
    script->close();
    page.close();
}

} // namespace

void create_asp(Platform& platform, Database& store, const ServerExamOptions& options,
                const std::function<void()>& showServerPrompt)
{
    const SaveAsChoice choice = platform.saveAs.chooseSaveAs(kAspFilter);
    // No file name means nothing was chosen: nothing is written and no prompt follows.
    if (choice.fileName.isEmpty())
        return;
    try {
        writePage(platform, store, options, choice);
        // Read only after the page is written. A value of 1 skips the prompt, and a missing
        // setting counts as 0, so the prompt is shown. Inside the try, an Error raised here is
        // reported too.
        if (settingAsNumber(
                platform.settings.read(QStringLiteral("Server"), QStringLiteral("0"))) == 1)
            return;
    } catch (const Error& error) {
        report_critical_error(platform.prompt, error);
        return;
    }
    if (showServerPrompt)
        showServerPrompt();
}

} // namespace examora
