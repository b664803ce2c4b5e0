// examora page practice|server OUT ...: the page the exam generator wizard writes, without a
// window.

#include "cli/page_verb.h"

#include "cli/cli_output.h"
#include "cli/held_bank.h"
#include "core/error.h"
#include "core/exam/create_outbin.h"
#include "core/store/category_repository.h"
#include "core/store/question_repository.h"
#include "core/web/asp_values.h"
#include "core/web/page_checks.h"
#include "core/web/page_files.h"
#include "platform/clock.h"
#include "platform/random_source.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <optional>
#include <variant>

namespace examora
{

namespace
{

// A check of the wizard's that failed: its message, exit code 1.
constexpr int kCheckFailed = 1;

// Prints the same form of line as fail() but returns 1, so a script can tell a choice the checks
// refuse from an error.
int checkFailed(const QString& message)
{
    print(stderr, QStringLiteral("examora: ") + message + QLatin1Char('\n'));
    return kCheckFailed;
}

// What parse() made of the command line. It is not final: failedCheck() still replaces the
// category name in choice with the spelling the bank offers.
struct PageArguments {
    bool server = false;
    QString out;
    ExamChoice choice;
    QString title;
    QString instructions;
    bool modern = false;
    PageSettings settings;
};

// The first line of the password file, without its line end. The password never stands on the
// command line, where every user of the machine could read it.
std::optional<QString> passwordFrom(const QString& path)
{
    QFile file(path);
    // None means the file could not be opened; an empty file gives an empty password instead, and
    // the caller treats the two differently.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = QStringDecoder(QStringDecoder::Utf8)(file.readAll());
    // Either character ends the line, so "abc\r\n" gives "abc" with no stray carriage return. A
    // file without a line end is taken whole.
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

// Parses the arguments, or returns the exit code of the message it printed.
std::variant<PageArguments, int> parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption category(QStringLiteral("category"), QString(),
                                      QStringLiteral("name"));
    const QCommandLineOption count(QStringLiteral("count"), QString(), QStringLiteral("n"));
    const QCommandLineOption marked(QStringLiteral("marked"), QString());
    const QCommandLineOption shuffle(QStringLiteral("shuffle"), QString());
    const QCommandLineOption title(QStringLiteral("title"), QString(), QStringLiteral("text"));
    const QCommandLineOption instructions(QStringLiteral("instructions"), QString(),
                                          QStringLiteral("text"));
    const QCommandLineOption modern(QStringLiteral("modern"), QString());
    const QCommandLineOption passwordFile(QStringLiteral("password-file"), QString(),
                                          QStringLiteral("file"));
    const QCommandLineOption email(QStringLiteral("email"), QString(), QStringLiteral("address"));
    const QCommandLineOption mailServer(QStringLiteral("mail-server"), QString(),
                                        QStringLiteral("host"));
    parser.addOptions({category, count, marked, shuffle, title, instructions, modern, passwordFile,
                       email, mailServer});
    if (!parser.parse(arguments))
        return fail(parser.errorText() + QStringLiteral(" See examora --help."));
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2 ||
        (positional[0] != QLatin1String("practice") && positional[0] != QLatin1String("server")))
        return fail(QStringLiteral("name the page, practice or server, and its file; see "
                                   "examora --help."));
    PageArguments parsed;
    parsed.server = positional[0] == QLatin1String("server");
    parsed.out = positional[1];
    // Equal when both or neither were given, so past this point exactly one of --marked and
    // --count is set. The assignments below and failedCheck() build on that.
    if (parser.isSet(marked) == parser.isSet(count))
        return fail(QStringLiteral("choose the questions with --category NAME --count N, or "
                                   "with --marked."));
    // A random draw must name its category, while --marked may leave it out and then means all
    // categories.
    if (parser.isSet(count) && !parser.isSet(category))
        return fail(QStringLiteral("--count draws from the --category named."));
    if (parser.isSet(shuffle) && !parser.isSet(marked))
        return fail(QStringLiteral("--shuffle belongs to --marked."));
    if (parser.values(category).size() > 1)
        return fail(QStringLiteral("an exam takes its questions from one --category."));
    bool isNumber = false;
    // Without --count the value is empty and the conversion fails, which is why the test below
    // asks isSet() first. "ten", -1 and 32768 are refused there with exit code 2; 0 passes and is
    // left to failedCheck().
    const int number = parser.value(count).toInt(&isNumber);
    if (parser.isSet(count) && (!isNumber || number < 0 || number > 32767))
        return fail(QStringLiteral("--count takes a whole number from 0 to 32767."));
    if (parser.isSet(modern) && parsed.server)
        return fail(QStringLiteral("--modern belongs to the practice page."));
    // Options of the server page are refused on a practice page rather than ignored, so a password
    // given by mistake is noticed.
    if (!parsed.server &&
        (parser.isSet(passwordFile) || parser.isSet(email) || parser.isSet(mailServer)))
        return fail(QStringLiteral(
            "--password-file, --email and --mail-server belong to the server page."));

    // Only the side in use is filled: "--count 10 --category Biology" gives a random draw of 10
    // from Biology and an empty selectedCategory, while --marked leaves randomCategory empty and
    // questionCount 0.
    parsed.choice.useRandom = parser.isSet(count);
    parsed.choice.randomCategory = parsed.choice.useRandom ? parser.value(category) : QString();
    parsed.choice.questionCount = parsed.choice.useRandom ? number : 0;
    parsed.choice.useSelected = parser.isSet(marked);
    parsed.choice.selectedCategory =
        parsed.choice.useSelected
            ? (parser.isSet(category) ? parser.value(category) : kAllCategories)
            : QString();
    parsed.choice.shuffle = parser.isSet(shuffle);
    parsed.title = parser.value(title);
    parsed.instructions = parser.value(instructions);
    parsed.modern = parser.isSet(modern);
    parsed.settings.serverExam = parsed.server;
    // Read only after the option checks above have passed. Without the option the password keeps
    // the default of PageSettings.
    if (parser.isSet(passwordFile)) {
        const auto password = passwordFrom(parser.value(passwordFile));
        if (!password)
            return fail(QStringLiteral("the password file '%1' cannot be read.")
                            .arg(parser.value(passwordFile)));
        parsed.settings.password = *password;
    }
    // Either option alone turns mailing on; the value of the one left out is then an empty string.
    parsed.settings.mailResults = parser.isSet(email) || parser.isSet(mailServer);
    parsed.settings.email = parser.value(email);
    parsed.settings.mailServer = parser.value(mailServer);
    return parsed;
}

// The name as the wizard's list offers it, or none when the list does not hold it: every
// category with questions (marked ones, for the marked questions), after "All Available
// Categories" whenever the bank holds a question.
std::optional<QString> offeredCategory(Database& store, const QString& name, bool marked)
{
    QStringList offered;
    if (!QuestionRepository(store).isEmpty())
        offered << kAllCategories;
    CategoryRepository categories(store);
    offered << (marked ? categories.namesWithMarkedQuestions() : categories.namesWithQuestions());
    // Letter case is ignored, but the list's own spelling is returned: "biology" yields "Biology"
    // when the bank calls it that. The first match wins, so the entry for all categories comes
    // before a category of the same name.
    for (const QString& entry : offered)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return std::nullopt;
}

// The wizard's checks in its order, on the bank; the message of the first that fails.
std::optional<QString> failedCheck(Database& store, PageArguments& args)
{
    ExamChoice& choice = args.choice;
    // parse() lets exactly one of the two ways through, so the other branch is always the random
    // draw.
    if (choice.useSelected) {
        const auto name = offeredCategory(store, choice.selectedCategory, true);
        if (!name)
            return kNoCategoryMessage;
        choice.selectedCategory = *name;
    } else {
        const auto name = offeredCategory(store, choice.randomCategory, false);
        if (!name)
            return kNoCategoryMessage;
        // From here on the name has the list's spelling, which the exact comparison with
        // kAllCategories below depends on.
        choice.randomCategory = *name;
    }
    // Asked for practice pages as well, whose settings have serverExam false. Its place between
    // the category and the count decides which message appears when several things are wrong.
    if (const auto failed = failedPageSettingsCheck(args.settings))
        return failed->message;
    if (choice.useRandom) {
        if (choice.questionCount == 0)
            return kNoNumberMessage;
        QuestionRepository questions(store);
        // The entry for all categories is no category of its own, so it needs a count across the
        // categories instead of one by name.
        const int available = choice.randomCategory == kAllCategories
                                  ? questions.countInCategories()
                                  : questions.countInCategoriesNamed(choice.randomCategory);
        // The lower of the two limits holds: with 40 questions available, a request for 50 is
        // refused, and the message names 40 or kMostDrawn, whichever is smaller.
        const int most = std::min(available, kMostDrawn);
        if (choice.questionCount > most)
            return QStringLiteral("\"%1\" offers at most %2 questions for a random exam.")
                .arg(choice.randomCategory)
                .arg(most);
    }
    return std::nullopt;
}

} // namespace

// Goes from arguments to bank, checks, selection and page, and stops at the first step that fails.
// The bank's lock is held until the function returns, so no other command can change the questions
// between the selection and the writing.
int runPage(const QStringList& arguments)
{
    auto parsed = parse(arguments);
    if (const int* code = std::get_if<int>(&parsed))
        return *code;
    auto& args = std::get<PageArguments>(parsed);
    HeldBank bank = holdBank();
    // Comes before the selection because it also corrects the category name in args.choice, which
    // create_outbin() is given next.
    if (const auto message = failedCheck(*bank.store, args))
        return checkFailed(*message);

    SeededRandom random(quint64(QDateTime::currentMSecsSinceEpoch()));
    // Must precede the saving: the server pages are handed its question ids, while the practice
    // pages are given the bank alone.
    const SelectionReport selection = create_outbin(*bank.store, random, args.choice);
    // Only this outcome ends the command, and only here is the report's error read; with other
    // outcomes the page is still written.
    if (selection.outcome == SelectionReport::Outcome::Failed)
        return fail(errorText(*selection.error));

    const QString fileTitle = QFileInfo(args.out).fileName();
    SystemClock clock;
    // Filled by position, so the order must follow the declaration of ServerExamOptions; two texts
    // swapped here would still compile.
    ServerExamOptions options{args.title,
                              args.instructions,
                              args.settings.email,
                              args.settings.mailServer,
                              args.settings.password,
                              args.settings.mailResults};
    // The save functions hand back an error as a value, so one test after the branches covers the
    // four of them. Empty means the page was written.
    std::optional<Error> failure;
    QString kind;
    // --modern matters on the practice side only. For a server exam the extension decides, in any
    // letter case: "exam.PHP" becomes a PHP page, "exam.asp" or a name without extension an Active
    // Server Page.
    if (!args.server) {
        kind = args.modern ? QStringLiteral("practice quiz page for phones and screen readers")
                           : QStringLiteral("practice quiz page");
        failure = args.modern
                      ? save_modern_practice_page(*bank.store, args.out, args.title,
                                                  args.instructions, passwordSalt(random))
                      : save_practice_page(*bank.store, args.out, args.title, args.instructions);
    } else if (args.out.endsWith(QStringLiteral(".php"), Qt::CaseInsensitive)) {
        kind = QStringLiteral("PHP server exam page");
        failure = save_php_page(*bank.store, args.out, fileTitle, options, clock, random,
                                selection.questionIds);
    } else {
        kind = QStringLiteral("server exam page (Active Server Page)");
        failure = save_server_page(*bank.store, args.out, fileTitle, options, clock, random,
                                   selection.questionIds);
    }
    if (failure)
        return fail(errorText(*failure));
    // Even the success message goes to standard error, as the import and export reports do, which
    // leaves standard output empty.
    print(stderr, QStringLiteral("%1: a %2 written.\n").arg(args.out, kind));
    return 0;
}

} // namespace examora
