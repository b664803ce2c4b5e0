/*
 * Streams an exam as VBScript assignments inside a server page. The constructor writes the
 * byte-order mark and the head, each add() writes the array elements of one question, and finish()
 * appends the engine text. The calls must come in that order, with as many add() calls as the
 * count given to the constructor, because the head sizes the arrays from that count and nothing
 * here compares the two.
 */
#include "core/web/server_page.h"

#include "core/error.h"
#include "core/store/value.h"
#include "core/web/asp_values.h"
#include "platform/random_source.h"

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

void writeHead(PageLines& page, const ServerExamOptions& options, const ServerPageContext& context,
               qsizetype count, const QString& id)
{
    const QString n = QString::number(count);
    // The page's own text is UTF-8: the server must read it so, whatever its code page.
    page.line(QStringLiteral("<%@ Language=VBScript CODEPAGE=65001%>"));
    page.line(QStringLiteral("<%"));
    page.line(QLatin1Char('\'') + QString(35, QLatin1Char('x')));
    page.line(QStringLiteral("'xxxxxxxxxxxxxx Declarations"));
    page.line();
    // In VBScript the number in a dim is the highest index, not the size. With 3 questions,
    // question(3) has elements 0 to 3, and writeQuestion fills 0 to 2.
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
    page.line(QStringLiteral("id = ") + quoted(id));
    // The texts typed by the user are escaped because they land inside a VBScript string literal.
    // The default holds no quotes and goes in as it is.
    page.line(QStringLiteral("instructions = ") + quoted(isBlank(options.instructions)
                                                             ? kDefaultInstructions
                                                             : aspEscaped(options.instructions)));
    page.line(QStringLiteral("title = ") +
              quoted(isBlank(options.title) ? kDefaultTitle : aspEscaped(options.title)));
    page.line(QStringLiteral("pfile = ") + quoted(aspFileName(context.fileTitle)));
    // A doubled quote inside a VBScript literal stands for one quote, so body holds <body
    // bgcolor="white">.
    page.line(QStringLiteral("body = \"<body bgcolor=\"\"white\"\">\""));
    page.line(QStringLiteral("email = ") +
              quoted(options.mailResults ? QStringLiteral("yes") : QStringLiteral("no")));
    page.line(QStringLiteral("email_to = ") + quoted(aspEscaped(options.email)));
    page.line(QStringLiteral("email_server = ") + quoted(aspEscaped(options.server)));
    // Only a salted hash of the password goes into the page, never the password itself.
    const QString password = trimBlanks(options.password);
    // The password is trimmed before it is hashed, so blanks around it make no difference to the
    // hash. The salt is drawn from the same random source as the exam number.
    page.line(QStringLiteral("password = ") +
              quoted(aspEscaped(passwordHash(password, passwordSalt(context.random)))));
}

// The index i counts from 0 and the caption from 1: the third question has i = 2, is headed
// "Question 3" and fills question(2), responsea(2) and so on.
void writeQuestion(PageLines& page, const Question& q, qsizetype i)
{
    using namespace Qt::Literals::StringLiterals;
    // A value without a value is an empty string, as on the practice page.
    const auto assign = [&](QLatin1StringView array, const Text& value) {
        page << array << "("_L1 << qint64(i) << ") = \""_L1;
        writeAspEscaped(page, orEmpty(value));
        page << "\""_L1 << crlf;
    };
    page << "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"_L1 << crlf;
    page << "'xxxxxxxxxxxx Question "_L1 << qint64(i + 1) << crlf << crlf;
    assign("question_type"_L1, q.type);
    assign("question"_L1, q.question);
    assign("responsea"_L1, q.responses[0]);
    assign("responseb"_L1, q.responses[1]);
    assign("responsec"_L1, q.responses[2]);
    assign("responsed"_L1, q.responses[3]);
    assign("responsee"_L1, q.responses[4]);
    assign("qanswer"_L1, q.answer);
    assign("explanation"_L1, q.explanation);
    page << crlf << crlf;
}

} // namespace

// id_ is set before the body runs, so writeHead can print it. When the caller gives no identifier,
// the exam number is therefore drawn from the random source before the password salt. Swapping the
// draws would change both values for a given random sequence.
ServerPage::ServerPage(QIODevice& out, qsizetype count, const ServerExamOptions& options,
                       const ServerPageContext& context)
    : page_(out),
      id_(context.examId.isEmpty()
              ? examStamp(context.now) + QString::number(examNumber(context.random.next()))
              : context.examId)
{
    // The mark must be the very first bytes on the device, ahead of the head's first line.
    page_.bytes("\xEF\xBB\xBF", 3);
    writeHead(page_, options, context, count, id_);
}

void ServerPage::add(const Question& question)
{
    writeQuestion(page_, question, next_++);
}

void ServerPage::finish(const std::optional<Text>& engine)
{
    // The outer optional tells whether there was a row, the inner one whether it held a value.
    // Both are checked before the double dereference below, and a throw leaves the page without
    // its engine and without page_.finish().
    if (!engine)
        throw Error::noCurrentRecord();
    if (!*engine)
        throw Error::invalidUseOfNull();
    page_.line(**engine);
    page_.finish();
}

} // namespace examora
