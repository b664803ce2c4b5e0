/*
 * Turns the program's arguments into one command run without a window and yields its exit code.
 * The first argument is looked up among verbs(); when found, runVerb() creates the application
 * object the verb needs, hands the verb its arguments and turns the exceptions it catches into a
 * message and exit code 2. Otherwise a plain QCoreApplication serves --help, --version and the
 * message for an unknown command. runCommandLine() relies on argv[1], so isCommandLineRun() must
 * have returned true first.
 */
#include "cli/command_line.h"

#include "cli/cli_output.h"
#include "cli/verb.h"
#include "core/error.h"
#include "core/version.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <exception>
#include <memory>

namespace examora
{

namespace
{

QString usage()
{
    QString text = QStringLiteral("Works on the question bank without a window.\n\n");
    // The synopsis lines come from verbs(), so a new verb shows up here by itself; the prose below
    // them is kept by hand.
    for (const Verb& verb : verbs())
        text += QStringLiteral("  ") + QString::fromUtf8(verb.synopsis) + QLatin1Char('\n');
    text += QStringLiteral(
        "  examora --help | --version\n"
        "\n"
        "Formats: moodle (Moodle XML, .xml), gift (GIFT, .gift or .txt), csv (.csv), for\n"
        "import only aiken (Aiken, .txt), and for export only qti (a QTI 2.1 package, .zip);\n"
        "without --format the file's extension decides (a .txt file whose every question is\n"
        "plainly Aiken is read as Aiken, else as GIFT). An import goes into the category\n"
        "--category names (made when there is none), else into the categories the file\n"
        "names, else into one named after the file. A question its category already holds\n"
        "(the same type, text, responses and correct letters) is not added again, unless\n"
        "--duplicates is given.\n"
        "The report goes to standard error. Exit code: 0 when every question went in or out\n"
        "as it stands (or was in the bank already), 1 when some were adapted or skipped, 2 on\n"
        "an error. Close Examora first: the bank is used by one program at a time.\n"
        "\n"
        "A page is the one the exam wizard writes: a practice quiz page (--modern: the page\n"
        "for phones and screen readers), or a server exam page, a PHP page when OUT ends in\n"
        ".php, else an Active Server Page. The password is the first line of its file. The\n"
        "wizard's checks apply: exit code 1 with the message of the first that fails, 0 when\n"
        "the page is written, 2 on an error.\n"
        "\n"
        "A paper exam is written as OUT.pdf (every version), OUT-key.pdf (the keys and the\n"
        "marking grid) and, with --sheets N, OUT-sheets.pdf (N answer sheets a version);\n"
        "its identifier and seed are printed. Exit code: 0 when written, 1 when the exam's\n"
        "choice is refused (the message says why), 2 on an error.\n"
        "\n"
        "Find prints each question that holds every word (as the start of a word, letter\n"
        "case and accents ignored) as its category, type, key and text, separated by tabs;\n"
        "quotes, stars, colons, parentheses, AND and NEAR are plain text, and a word that\n"
        "begins with a minus follows \"--\". Exit code: 0 when something was found, 1 when\n"
        "nothing, 2 on an error.\n"
        "\n"
        "Results of a server exam (its UTF-16 results file) go in with results import: exit\n"
        "code 0 when every row was stored, 1 when some lines are reported (an unknown exam,\n"
        "answers that do not fit, a row imported before), 2 on an error (a damaged file\n"
        "stores nothing). stats prints each question's figures and flags, or writes them\n"
        "with --csv; a figure the results cannot give is a dash.\n");
    return text;
}

// Matches the whole name, letter case included. Null tells runCommandLine() to try the options
// instead.
const Verb* verbNamed(const char* name)
{
    for (const Verb& verb : verbs())
        if (std::strcmp(verb.name, name) == 0)
            return &verb;
    return nullptr;
}

QString versionText()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

// Takes argc by reference because Qt's application objects keep that reference: the variable must
// outlive the object returned, as the parameter of runVerb() does.
std::unique_ptr<QCoreApplication> makeApplication(Verb::Needs needs, int& argc, char* argv[])
{
    if (needs == Verb::Needs::Gui) {
        // Drawing needs Qt Gui, never a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The platform variable has to be set by now, since the constructor is what picks and
        // loads the platform.
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

int runVerb(const Verb& verb, int argc, char* argv[])
{
    // Held until the verb has returned, because arguments() and the verb's own Qt calls need a
    // living application object.
    const auto app = makeApplication(verb.needs, argc, argv);
    QCoreApplication::setApplicationName(kProgramTitle);
    QCoreApplication::setApplicationVersion(versionText());
    QStringList arguments = QCoreApplication::arguments();
    // The program name stays in front, since QCommandLineParser skips the first entry: "examora
    // find cell" reaches the verb as "examora cell".
    arguments.removeAt(1); // the verb
    // std::bad_alloc is a std::exception too, so its handler has to stand before the general one
    // to be reached.
    try {
        return verb.run(arguments);
    } catch (const std::bad_alloc&) {
        // Whatever the command began is undone as its objects go: the import's transaction
        // rolls back, an export's temporary file is removed.
        return fail(errorText(Error::outOfMemory()));
    } catch (const Error& e) {
        return fail(errorText(e));
    } catch (const std::exception& e) {
        return fail(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

bool isCommandLineRun(int argc, char* /*argv*/[])
{
    // The program's own name counts as one, so "examora --help" has an argc of 2.
    return argc > 1;
}

int runCommandLine(int argc, char* argv[])
{
    const char* first = argv[1];
    // Verbs are tried before the application object below is made, because runVerb() makes its own
    // and Qt allows one at a time.
    if (const Verb* verb = verbNamed(first))
        return runVerb(*verb, argc, argv);

    QCoreApplication app(argc, argv);
    if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0) {
        print(stdout, usage());
        return 0;
    }
    if (std::strcmp(first, "--version") == 0 || std::strcmp(first, "-v") == 0) {
        print(stdout, kProgramTitle + QLatin1Char(' ') + versionText() + QLatin1Char('\n'));
        return 0;
    }
    // Here the usage goes to standard error, unlike for --help, so that output piped from a
    // mistyped command stays empty.
    print(stderr, QStringLiteral("examora: there is no command \"%1\".\n\n")
                          .arg(QString::fromLocal8Bit(first)) +
                      usage());
    return kCommandError;
}

} // namespace examora
