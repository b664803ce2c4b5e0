#include "cli/command_line.h"

#include "core/error.h"
#include "core/interchange/export_questions.h"
#include "core/interchange/import_questions.h"
#include "core/startup/bank_location.h"
#include "core/startup/startup.h"
#include "core/startup/store_lock.h"
#include "core/store/category_repository.h"
#include "core/store/database.h"
#include "core/version.h"
#include "platform/desktop_settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace examora
{

namespace
{

constexpr int kError = 2;

const char* const kCommands[] = {"import", "export", "--help", "-h", "--version", "-v"};

void print(FILE* to, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

int fail(const QString& message)
{
    print(stderr, QStringLiteral("examora: ") + message + QLatin1Char('\n'));
    return kError;
}

QString usage()
{
    return QStringLiteral(
        "Moves questions between the question bank and files, without a window.\n"
        "\n"
        "  examora import FILE [--category NAME] [--format F]\n"
        "  examora export FILE (--category NAME ... | --marked) [--format F]\n"
        "\n"
        "Formats: moodle (Moodle XML, .xml), gift (GIFT, .gift or .txt), csv (.csv) and, for\n"
        "export only, qti (a QTI 2.1 package, .zip); without --format the file's extension\n"
        "decides. An import goes into the category --category names (made when there is none),\n"
        "else into the categories the file names, else into one named after the file.\n"
        "The report goes to standard error. Exit code: 0 when every question went in or out\n"
        "as it stands, 1 when some were adapted or skipped, 2 on an error. Close Examora\n"
        "first: the bank is used by one program at a time.");
}

// The open bank of this run, held under the program's lock for as long as it lives.
struct HeldBank {
    std::unique_ptr<StoreLock> lock;
    std::unique_ptr<Database> store;
};

HeldBank holdBank()
{
    DesktopSettings settings(kProgramTitle);
    const BankLocation where = locateBank(QCoreApplication::applicationDirPath(), settings);
    if (where.error)
        throw *where.error;
    HeldBank held;
    try {
        held.lock = std::make_unique<StoreLock>(storePath(where.bankFolder));
    } catch (const Error& e) {
        if (!e.is(ErrorNumber::FileInUse))
            throw;
        throw Error(ErrorNumber::FileInUse,
                    QStringLiteral("the question bank '%1' is open in Examora; close the "
                                   "program and try again.")
                        .arg(storePath(where.bankFolder)));
    }
    // The program compacts the bank when it starts; a command only reads and adds.
    held.store = Database::open(storePath(where.bankFolder));
    return held;
}

int run(const QCommandLineParser& parser, const QCommandLineOption& category,
        const QCommandLineOption& marked, const QCommandLineOption& format)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return fail(QStringLiteral("name the command and one file; see examora --help."));
    const QString& command = args[0];
    const QString& file = args[1];
    std::optional<Format> chosen;
    if (parser.isSet(format)) {
        chosen = formatNamed(parser.value(format));
        if (!chosen)
            return fail(QStringLiteral("the format \"%1\" is none of moodle, gift, csv and qti.")
                            .arg(parser.value(format)));
    }

    if (command == QLatin1String("import")) {
        if (parser.isSet(marked))
            return fail(QStringLiteral("--marked belongs to export."));
        if (parser.values(category).size() > 1)
            return fail(QStringLiteral("an import goes into one --category."));
        HeldBank bank = holdBank();
        const InterchangeReport report =
            importQuestions(*bank.store, file, {parser.value(category), chosen});
        print(stderr, report.text());
        return report.exitCode();
    }
    if (command == QLatin1String("export")) {
        const QStringList names = parser.values(category);
        if (names.isEmpty() == !parser.isSet(marked))
            return fail(QStringLiteral("name the categories to export with --category, or "
                                       "export the marked questions with --marked."));
        if (!chosen)
            chosen = formatOfFile(file);
        if (!chosen)
            return fail(QStringLiteral("'%1' ends in none of .xml, .gift, .txt, .csv and .zip; "
                                       "name its format with --format.")
                            .arg(file));
        HeldBank bank = holdBank();
        ExportChoice choice;
        choice.marked = parser.isSet(marked);
        CategoryRepository categories(*bank.store);
        for (const QString& name : names) {
            const std::vector<int> keys = categories.keysNamed(name);
            if (keys.empty())
                return fail(QStringLiteral("the bank has no category named \"%1\".").arg(name));
            choice.categories.insert(choice.categories.end(), keys.begin(), keys.end());
        }
        const InterchangeReport report = exportQuestions(*bank.store, file, *chosen, choice);
        print(stderr, report.text());
        return report.exitCode();
    }
    return fail(QStringLiteral("the command \"%1\" is neither import nor export.").arg(command));
}

} // namespace

bool isCommandLineRun(int argc, char* argv[])
{
    if (argc < 2)
        return false;
    for (const char* command : kCommands)
        if (std::strcmp(argv[1], command) == 0)
            return true;
    return false;
}

int runCommandLine(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(kProgramTitle);
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));

    QCommandLineParser parser;
    parser.setApplicationDescription(usage());
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("import or export"));
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("the file to read or to write"));
    const QCommandLineOption category(
        QStringLiteral("category"),
        QStringLiteral("import: the category to put every question in; export: a category to "
                       "write (may repeat)"),
        QStringLiteral("name"));
    const QCommandLineOption marked(QStringLiteral("marked"),
                                    QStringLiteral("export the questions marked for exams"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("moodle, gift, csv or qti"),
                                    QStringLiteral("format"));
    parser.addOptions({category, marked, format});
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();

    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText() + QStringLiteral(" See examora --help."));
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, kProgramTitle + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
                          QLatin1Char('\n'));
        return 0;
    }
    try {
        return run(parser, category, marked, format);
    } catch (const Error& e) {
        return fail(errorText(e));
    }
}

} // namespace examora
