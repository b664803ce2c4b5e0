/*
 * Runs the import and export of questions between a file and the bank. Both commands share
 * parse(), which accepts the options of either direction; each command then refuses those that
 * belong to the other. Mistakes that show without the bank are reported before holdBank() takes
 * its lock. During the transfer a ReportSpool receives entries through its sink; afterwards it is
 * handed the finished report to print, and that report supplies the exit code.
 */
#include "cli/interchange_verbs.h"

#include "cli/cli_output.h"
#include "cli/held_bank.h"
#include "core/error.h"
#include "core/interchange/export_questions.h"
#include "core/interchange/import_questions.h"
#include "core/interchange/report_spool.h"
#include "core/store/category_repository.h"

#include <QCommandLineParser>

#include <optional>
#include <variant>

namespace examora
{

namespace
{

// The options both directions share, parsed once; import and export each check their own.
struct InterchangeArguments {
    QString file;
    // One entry for each --category given, in the order of the command line; import accepts one at
    // most.
    QStringList categories;
    bool marked = false;
    bool duplicates = false;
    // Empty when --format was not given; an unknown format name never gets this far, since parse()
    // refuses it.
    std::optional<Format> format;
};

// Parses the arguments, or returns the exit code of the message it printed.
std::variant<InterchangeArguments, int> parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption category(QStringLiteral("category"), QString(),
                                      QStringLiteral("name"));
    const QCommandLineOption marked(QStringLiteral("marked"), QString());
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("format"));
    const QCommandLineOption duplicates(QStringLiteral("duplicates"), QString());
    parser.addOptions({category, marked, format, duplicates});
    if (!parser.parse(arguments))
        return fail(parser.errorText() + QStringLiteral(" See examora --help."));
    // The verb was removed before the arguments came here, so the file is the one positional
    // argument left.
    if (parser.positionalArguments().size() != 1)
        return fail(QStringLiteral("name the command and one file; see examora --help."));
    InterchangeArguments parsed;
    parsed.file = parser.positionalArguments().front();
    parsed.categories = parser.values(category);
    parsed.marked = parser.isSet(marked);
    parsed.duplicates = parser.isSet(duplicates);
    if (parser.isSet(format)) {
        parsed.format = formatNamed(parser.value(format));
        if (!parsed.format)
            return fail(
                QStringLiteral("the format \"%1\" is none of moodle, gift, aiken, csv and qti.")
                    .arg(parser.value(format)));
    }
    return parsed;
}

} // namespace

int runImport(const QStringList& arguments)
{
    auto parsed = parse(arguments);
    // An int in the variant means that parse() has already printed its message, so the code is
    // passed on without another.
    if (const int* code = std::get_if<int>(&parsed))
        return *code;
    const auto& args = std::get<InterchangeArguments>(parsed);
    if (args.marked)
        return fail(QStringLiteral("--marked belongs to export."));
    if (args.categories.size() > 1)
        return fail(QStringLiteral("an import goes into one --category."));
    HeldBank bank = holdBank();
    ReportSpool spool(true);
    // Without --category, value(0) gives an empty string instead of failing on the empty list.
    const InterchangeReport report =
        importQuestions(*bank.store, args.file,
                        {args.categories.value(0), args.format, args.duplicates}, {}, spool.sink());
    spool.print(stderr, report);
    return report.exitCode();
}

int runExport(const QStringList& arguments)
{
    auto parsed = parse(arguments);
    if (const int* code = std::get_if<int>(&parsed))
        return *code;
    const auto& args = std::get<InterchangeArguments>(parsed);
    if (args.duplicates)
        return fail(QStringLiteral("--duplicates belongs to import."));
    // True when neither or both were given: no category and no --marked compares true with true, a
    // category with --marked compares false with false. Just one of the two gets through.
    if (args.categories.isEmpty() == !args.marked)
        return fail(QStringLiteral("name the categories to export with --category, or "
                                   "export the marked questions with --marked."));
    // A format named with --format wins over the file's extension. Export settles this itself,
    // before the bank is held, while import passes the optional on as it is.
    const std::optional<Format> format = args.format ? args.format : formatOfFile(args.file);
    if (!format)
        return fail(QStringLiteral("'%1' ends in none of .xml, .gift, .txt, .csv and .zip; "
                                   "name its format with --format.")
                        .arg(args.file));
    HeldBank bank = holdBank();
    ExportChoice choice;
    choice.marked = args.marked;
    CategoryRepository categories(*bank.store);
    for (const QString& name : args.categories) {
        // One name can stand for several categories, so the keys of all of them are exported. An
        // unknown name ends the command before the export has begun, even when the names before it
        // were found.
        const std::vector<int> keys = categories.keysNamed(name);
        if (keys.empty())
            return fail(QStringLiteral("the bank has no category named \"%1\".").arg(name));
        choice.categories.insert(choice.categories.end(), keys.begin(), keys.end());
    }
    ReportSpool spool(false);
    const InterchangeReport report =
        exportQuestions(*bank.store, args.file, *format, choice, {}, spool.sink());
    spool.print(stderr, report);
    return report.exitCode();
}

} // namespace examora
