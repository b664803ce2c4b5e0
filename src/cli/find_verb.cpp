#include "cli/find_verb.h"

#include "cli/cli_output.h"
#include "cli/held_bank.h"
#include "core/search/question_search.h"
#include "core/search/search_index.h"
#include "core/store/category_repository.h"

#include <QCommandLineParser>

namespace examora
{

namespace
{

// A field of the output line: on one line, and without the tab that separates the fields.
QString field(const QString& text)
{
    QString one = text;
    for (QChar& c : one)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return one;
}

} // namespace

int runFind(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption type(QStringLiteral("type"), QString(), QStringLiteral("type"));
    const QCommandLineOption marked(QStringLiteral("marked"), QString());
    const QCommandLineOption category(QStringLiteral("category"), QString(),
                                      QStringLiteral("name"));
    parser.addOptions({type, marked, category});
    if (!parser.parse(arguments))
        return fail(parser.errorText() + QStringLiteral(" See examora --help."));
    SearchRequest request;
    request.words = parser.positionalArguments().join(QLatin1Char(' '));
    if (request.words.trimmed().isEmpty())
        return fail(QStringLiteral("name the words to find; see examora --help."));
    if (parser.isSet(type)) {
        const QString code = parser.value(type).toUpper();
        if (code != kTrueFalse && code != kMultipleChoice && code != kMultipleAnswer)
            return fail(QStringLiteral("the type \"%1\" is none of TF, MC and MA.")
                            .arg(parser.value(type)));
        request.type = code;
    }
    request.markedOnly = parser.isSet(marked);
    HeldBank bank = holdBank();
    if (parser.isSet(category)) {
        request.category = parser.value(category);
        if (CategoryRepository(*bank.store).keysNamed(*request.category).empty())
            return fail(
                QStringLiteral("the bank has no category named \"%1\".").arg(*request.category));
    }
    // A bank the program has not started on since it was written by an older release gains
    // its index here, as the program's start would build it.
    ensureSearchIndex(*bank.store);

    // A page at a time, so that a word of most questions prints as it goes.
    QuestionSearch search(*bank.store, request);
    bool found = false;
    for (;;) {
        constexpr int kPage = 1000;
        const std::vector<FoundQuestion> page = search.next(kPage);
        QString lines;
        for (const FoundQuestion& q : page)
            lines += QStringLiteral("%1\t%2\t%3\t%4\n")
                         .arg(field(orEmpty(q.category)), field(orEmpty(q.type)))
                         .arg(q.id)
                         .arg(field(q.text));
        print(stdout, lines);
        found = found || !page.empty();
        if (int(page.size()) < kPage)
            return found ? 0 : 1;
    }
}

} // namespace examora
