/*
 * Turns exam data into PHP assignments, each text passing through phpQuoted() so that it stays
 * inside its literal, and appends the engine after them. The constructor writes the settings,
 * add() fills the question arrays at the next index, and finish() adds the engine and flushes, so
 * the calls have to come in that order. The number of questions is written before the first one
 * arrives, so `count` must equal the number of add() calls that follow.
 */
#include "core/web/php_page.h"

#include "core/store/value.h"
#include "core/web/asp_values.h"
#include "core/web/engine_text.h"
#include "platform/random_source.h"

namespace examora
{

using namespace Qt::Literals::StringLiterals;

namespace
{

const QString kDefaultInstructions =
    u"Please choose the best answer.  For some questions, more than one answer may appear to be "
    "correct.  In this case you should choose the answer that is most appropriate."_s;
const QString kDefaultTitle = u"Computer Based Examination"_s;

// A value as the Active Server Page's head holds it: line breaks as blanks, no blanks at
// either end.
QString cleaned(QString text)
{
    text.replace(u'\n', u' ').replace(u'\r', u' ');
    return trimBlanks(text);
}

// Cleaning comes before quoting, so trimming sees the text's own ends and not the quotes.
QString value(const QString& text)
{
    return phpQuoted(cleaned(text));
}

// Writes `literal` as it stands: a text has to come through phpQuoted() or value() first, while a
// number such as the question count goes in bare.
void assign(PageLines& page, QLatin1StringView name, const QString& literal)
{
    page << "$"_L1 << name << " = "_L1 << literal << ";"_L1 << crlf;
}

} // namespace

QString phpQuoted(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'\'';
    for (QChar c : text) {
        if (c == u'\\' || c == u'\'') {
            out += u'\\';
            out += c;
        } else if (c.isNull()) {
            // PHP reads \0 as a NUL only in double quotes, so the single-quoted literal is closed,
            // the NUL joined in and a new literal opened: a, NUL, b becomes 'a' . "\0" . 'b'.
            out += u"' . \"\\0\" . '"_s;
        } else {
            out += c;
        }
    }
    out += u'\'';
    return out;
}

// A number is drawn from the random source only when the context brings no identifier. The result
// is kept in id_, so id() returns the same value the page holds and a record can be stored under
// it.
PhpPage::PhpPage(QIODevice& out, qsizetype count, const ServerExamOptions& options,
                 const ServerPageContext& context, const QString& passwordHash)
    : page_(out),
      id_(context.examId.isEmpty()
              ? examStamp(context.now) + QString::number(examNumber(context.random.next()))
              : context.examId)
{
    const QString& id = id_;
    page_ << "<?php"_L1 << crlf;
    page_ << "//xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"_L1 << crlf;
    page_ << "// Examora server exam: the exam and its settings, then the engine."_L1 << crlf;
    page_ << "//"_L1 << crlf;
    page_ << "// The results are kept in the folder named on the next line, beside the folder of "
             "the"_L1
          << crlf;
    page_ << "// web site (a full path puts it anywhere). See the help on server exams."_L1 << crlf;
    assign(page_, "data_folder"_L1, phpQuoted(kPhpDataFolder));
    page_ << crlf;
    assign(page_, "rnumber"_L1, QString::number(count));
    assign(page_, "id"_L1, phpQuoted(id));
    assign(page_, "instructions"_L1,
           isBlank(options.instructions) ? phpQuoted(kDefaultInstructions)
                                         : value(options.instructions));
    assign(page_, "title"_L1,
           isBlank(options.title) ? phpQuoted(kDefaultTitle) : value(options.title));
    assign(page_, "pfile"_L1, phpQuoted(context.fileTitle));
    assign(page_, "body"_L1, phpQuoted(u"<body bgcolor=\"white\">"_s));
    assign(page_, "email"_L1, phpQuoted(options.mailResults ? u"yes"_s : u"no"_s));
    assign(page_, "email_to"_L1, value(options.email));
    assign(page_, "email_server"_L1, value(options.server));
    // The password only as its bcrypt hash.
    assign(page_, "password"_L1, phpQuoted(passwordHash));
    // PHP assigns arrays by value, so the chained assignment gives each name an empty array of its
    // own.
    page_ << "$question = $responsea = $responseb = $responsec = $responsed = $responsee = "
             "[];"_L1
          << crlf;
    page_ << "$question_type = $qanswer = $explanation = [];"_L1 << crlf << crlf;
}

void PhpPage::add(const Question& q)
{
    // Array indexes start at 0 while the heading comment counts from 1: the first question fills
    // $question[0] under "Question 1".
    const qsizetype i = next_++;
    // A column without a value is written as '', so each array gets an entry at every index and
    // they stay in step.
    const auto item = [&](QLatin1StringView array, const Text& text) {
        page_ << "$"_L1 << array << "["_L1 << qint64(i) << "] = "_L1 << value(orEmpty(text))
              << ";"_L1 << crlf;
    };
    page_ << "//xxxxxxxxxxxx Question "_L1 << qint64(i + 1) << crlf;
    item("question_type"_L1, q.type);
    item("question"_L1, q.question);
    item("responsea"_L1, q.responses[0]);
    item("responseb"_L1, q.responses[1]);
    item("responsec"_L1, q.responses[2]);
    item("responsed"_L1, q.responses[3]);
    item("responsee"_L1, q.responses[4]);
    item("qanswer"_L1, q.answer);
    item("explanation"_L1, q.explanation);
    page_ << crlf;
}

void PhpPage::finish()
{
    page_.line(builtInText(u"engine.php"_s));
    // Flushing here lets a failed write throw; left to the destructor of PageLines, the error
    // would be swallowed.
    page_.finish();
}

void write_php_page(QIODevice& out, const std::vector<Question>& exam,
                    const ServerExamOptions& options, const ServerPageContext& context,
                    const QString& passwordHash)
{
    PhpPage page(out, qsizetype(exam.size()), options, context, passwordHash);
    for (const Question& question : exam)
        page.add(question);
    page.finish();
}

} // namespace examora
