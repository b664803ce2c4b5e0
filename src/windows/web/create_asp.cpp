#include "windows/web/create_asp.h"

#include "core/error.h"
#include "core/setting_number.h"
#include "core/store/database.h"
#include "core/store/value.h"
#include "core/web/asp_values.h"
#include "core/web/page_file.h"
#include "core/web/page_lines.h"
#include "platform/platform.h"
#include "widgets/shared_commands.h"

#include <QFile>

namespace examora
{

namespace
{

const QString kDefaultInstructions = QStringLiteral(
    "Please choose the best answer.  For some questions, more than one answer may appear to be "
    "correct.  In this case you should choose the answer that is most appropriate.");
const QString kDefaultTitle = QStringLiteral("Computer Based Examination");

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The escaped text of a column of the current row; a column without a value throws 94.
QString columnText(const Recordset& rows, const QString& column)
{
    return aspEscaped(textOf(rows.value(column)));
}

int questionCount(Recordset& rows)
{
    rows.moveLast();
    const int count = rows.recordCount();
    if (count > 32767)
        throw Error(6, QStringLiteral("Overflow"));
    rows.moveFirst();
    return count;
}

void writeHead(PageLines& page, Platform& platform, const ServerExamOptions& options,
               const QString& fileTitle, int count)
{
    const QString n = QString::number(count);
    page.line(QStringLiteral("<%@ Language=VBScript%>"));
    page.line(QStringLiteral("<%"));
    page.line(QLatin1Char('\'') + QString(35, QLatin1Char('x')));
    page.line(QStringLiteral("'xxxxxxxxxxxxxx Declarations"));
    page.line();
    for (const char* array : {"question", "responsea", "responseb", "responsec", "responsed",
                              "responsee", "question_type", "qanswer", "explanation"})
        page.line(QStringLiteral("dim ") + QLatin1String(array) + QLatin1Char('(') + n +
                  QLatin1Char(')'));
    page.line(QStringLiteral(
        "dim instructions, body, title, id, header, footer, pfile, ccount, expire, ncount"));
    page.line(QStringLiteral("dim db, rs"));
    page.line(QStringLiteral("dim correct, wrong"));
    page.line(QStringLiteral("dim rnumber"));
    page.line(QStringLiteral("dim email, email_to, email_server"));
    page.line(QStringLiteral("dim answer(100)"));
    page.line();
    page.line();
    page.line(QLatin1Char('\'') + QString(36, QLatin1Char('x')));
    page.line(QStringLiteral("'xxxxxxxxxx operationalize your global variables"));
    page.line(QStringLiteral("rnumber = ") + n);
    const QString stamp = examStamp(platform.clock.now());
    page.line(QStringLiteral("id = ") +
              quoted(stamp + QString::number(examNumber(platform.random.next()))));
    page.line(QStringLiteral("instructions = ") + quoted(isBlank(options.instructions)
                                                             ? kDefaultInstructions
                                                             : aspEscaped(options.instructions)));
    page.line(QStringLiteral("title = ") +
              quoted(isBlank(options.title) ? kDefaultTitle : aspEscaped(options.title)));
    page.line(QStringLiteral("pfile = ") + quoted(aspFileName(fileTitle)));
    page.line(QStringLiteral("body = \"<body bgcolor=\"\"white\"\">\""));
    page.line(QStringLiteral("email = ") +
              quoted(options.mailResults ? QStringLiteral("yes") : QStringLiteral("no")));
    page.line(QStringLiteral("email_to = ") + quoted(aspEscaped(options.email)));
    page.line(QStringLiteral("email_server = ") + quoted(aspEscaped(options.server)));
    // Only a salted hash of the password goes into the page, never the password itself.
    const QString password = trimBlanks(options.password);
    page.line(QStringLiteral("password = ") +
              quoted(aspEscaped(passwordHash(password, passwordSalt(platform.random)))));
}

void writeQuestion(PageLines& page, const Recordset& rows, int i)
{
    const QString index = QString::number(i);
    auto assign = [&](const char* array, const char* column) {
        page.line(QLatin1String(array) + QLatin1Char('(') + index + QStringLiteral(") = ") +
                  quoted(columnText(rows, QLatin1String(column))));
    };
    page.line(QLatin1Char('\'') + QString(33, QLatin1Char('x')));
    page.line(QStringLiteral("'xxxxxxxxxxxx Question ") + QString::number(i + 1));
    page.line();
    assign("question_type", "QUESTION_TYPE");
    assign("question", "QUESTION");
    assign("responsea", "RESPONSEA");
    assign("responseb", "RESPONSEB");
    assign("responsec", "RESPONSEC");
    assign("responsed", "RESPONSED");
    assign("responsee", "RESPONSEE");
    assign("qanswer", "ANSWER");
    assign("explanation", "EXPLANATION");
    page.line();
    page.line();
}

void writePage(Platform& platform, Database& store, const ServerExamOptions& options,
               const SaveAsChoice& choice)
{
    auto rows = store.openTable(QStringLiteral("OUT_BIN"));
    const int count = questionCount(*rows);
    QFile file(choice.fileName);
    open_page_file(file);
    // Written as it comes: a failure part way leaves the lines before it on disk.
    PageLines page(file);
    page.bytes("\xEF\xBB\xBF", 3);
    writeHead(page, platform, options, choice.fileTitle, count);
    for (int i = 0; !rows->eof(); ++i) {
        writeQuestion(page, *rows, i);
        rows->moveNext();
    }
    rows->close();

    auto script = store.openTable(QStringLiteral("script"));
    script->moveFirst();
    page.line(textOf(script->value(QStringLiteral("program"))));
    script->close();
    page.finish();
}

} // namespace

void create_asp(Platform& platform, Database& store, const ServerExamOptions& options,
                const std::function<void()>& showServerPrompt)
{
    const SaveAsChoice choice = platform.saveAs.chooseSaveAs(kAspFilter);
    if (choice.fileName.isEmpty())
        return;
    try {
        writePage(platform, store, options, choice);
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
