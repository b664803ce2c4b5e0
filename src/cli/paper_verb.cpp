/*
 * Makes a paper exam from the bank's questions. The options are read first and the choice of
 * questions is tested next; only then is the bank opened to check the category and count, draw the
 * questions and save the exam. A choice the panel would turn down ends through refuse, a malformed
 * option through fail, and a failed selection or geometry write is thrown. The geometry file comes
 * last, since it is built from the exam record that the save left in the bank.
 */
#include "cli/paper_verb.h"

#include "cli/cli_output.h"
#include "cli/held_bank.h"
#include "core/error.h"
#include "core/exam/create_outbin.h"
#include "core/exams/exam_record_repository.h"
#include "core/startup/output_guard.h"
#include "core/store/category_repository.h"
#include "core/store/question_repository.h"
#include "paper/paper_exam.h"
#include "paper/sheet_geometry_json.h"
#include "platform/clock.h"
#include "platform/desktop_printer.h"
#include "platform/random_source.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace examora
{

namespace
{

// The exit code of a choice that one of the panel's checks refuses.
constexpr int kCheckFailed = 1;

// The panel's messages, as the windows show them.
const QString kNoCategory =
    QStringLiteral("Examora requires you to select a category of questions for this examination.");
const QString kNoOption = QStringLiteral("Examora requires that you select either random or "
                                         "preselected questions for this examination.");
const QString kNoNumber = QStringLiteral("You must select the number of questions for this exam.");

int refuse(const QString& message)
{
    print(stderr, QStringLiteral("examora: ") + message + QLatin1Char('\n'));
    return kCheckFailed;
}

// Both ends of the range are allowed. Text that is not a decimal number as a whole, such as "12x"
// or an empty value, gives nothing, and so does 27 for a range of 1 to 26, so callers have one
// failure to test for.
std::optional<qint64> wholeNumber(const QString& text, qint64 least, qint64 most)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n < least || n > most)
        return std::nullopt;
    return n;
}

// QSaveFile writes to a temporary file and puts it in place at commit, so a failed or short write
// throws and leaves an earlier file at the path as it was.
void writeGeometry(const QString& path, const QByteArray& json)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
        throw Error(ErrorNumber::FileAccess,
                    QStringLiteral("Path/File access error: cannot write '%1'").arg(path));
}

} // namespace

int runPaper(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption category(QStringLiteral("category"), QString(),
                                      QStringLiteral("name"));
    const QCommandLineOption count(QStringLiteral("count"), QString(), QStringLiteral("n"));
    const QCommandLineOption marked(QStringLiteral("marked"), QString());
    const QCommandLineOption versions(QStringLiteral("versions"), QString(), QStringLiteral("n"));
    const QCommandLineOption seed(QStringLiteral("seed"), QString(), QStringLiteral("s"));
    const QCommandLineOption sheets(QStringLiteral("sheets"), QString(), QStringLiteral("n"));
    const QCommandLineOption paper(QStringLiteral("paper"), QString(), QStringLiteral("size"));
    const QCommandLineOption title(QStringLiteral("title"), QString(), QStringLiteral("text"));
    const QCommandLineOption instructions(QStringLiteral("instructions"), QString(),
                                          QStringLiteral("text"));
    const QCommandLineOption geometry(QStringLiteral("geometry"), QString(),
                                      QStringLiteral("file"));
    parser.addOptions(
        {category, count, marked, versions, seed, sheets, paper, title, instructions, geometry});
    // parse only reports a bad option, where process would end the program itself, so the message
    // and the exit code stay with this function.
    if (!parser.parse(arguments))
        return fail(parser.errorText() + QStringLiteral(" See examora --help."));
    if (parser.positionalArguments().size() != 1)
        return fail(QStringLiteral("name the exam's file, OUT.pdf; see examora --help."));
    const QString out = parser.positionalArguments().front();

    PaperExamOptions options;
    options.title = parser.value(title);
    options.instructions = parser.value(instructions);
    if (parser.isSet(versions)) {
        const auto n = wholeNumber(parser.value(versions), 1, kMostVersions);
        if (!n)
            return fail(QStringLiteral("--versions takes 1 to 26."));
        options.versions.versions = int(*n);
    }
    if (parser.isSet(sheets)) {
        const auto n = wholeNumber(parser.value(sheets), 0, kMostSheets);
        if (!n)
            return fail(QStringLiteral("--sheets takes 0 to %1.").arg(kMostSheets));
        options.sheetsPerVersion = int(*n);
    }
    if (parser.isSet(seed)) {
        bool ok = false;
        options.versions.seed = parser.value(seed).toULongLong(&ok);
        if (!ok)
            return fail(
                QStringLiteral("--seed takes a whole number from 0 to 18446744073709551615."));
    } else {
        // Without --seed a number from 0 to 999999999 is picked; the seed is printed at the end,
        // so the same versions can be asked for again.
        options.versions.seed = QRandomGenerator::system()->bounded(quint64(1000000000));
    }
    if (parser.isSet(paper)) {
        const auto size = paperNamed(parser.value(paper));
        if (!size)
            return fail(QStringLiteral("--paper takes a4 or letter."));
        options.paper = *size;
    } else {
        options.paper = defaultPaper(DesktopPrinter().defaultPaperPoints());
    }

    // The choice as the exam options panel would hold it, and its checks in the print
    // utility's order: Selected category, Random category, Option chosen, Number.
    const bool random = parser.isSet(count);
    const bool selected = parser.isSet(marked);
    if (random && selected)
        return fail(QStringLiteral("choose --count (questions at random) or --marked, not both."));
    if (!random && !selected)
        return refuse(kNoOption);
    // A random draw has to name its category; --marked may go without one.
    if (random && !parser.isSet(category))
        return refuse(kNoCategory);

    // Opened only now, so a mistyped option ends the command before it needs the bank.
    HeldBank bank = holdBank();
    // Tested before anything is drawn or saved: the geometry is written after the exam is
    // recorded, when turning the path down would come too late.
    if (parser.isSet(geometry))
        refuseBankTarget(parser.value(geometry), QFileInfo(bank.store->path()).absolutePath());
    ExamChoice choice;
    if (random) {
        choice.useRandom = true;
        choice.randomCategory = parser.value(category);
        // Only a category with questions can be picked from the Random list.
        if (choice.randomCategory != kAllCategories &&
            !CategoryRepository(*bank.store).namesWithQuestions().contains(choice.randomCategory))
            return refuse(kNoCategory);
        QuestionRepository questions(*bank.store);
        // A draw is capped at 100: a category of 250 questions offers 100, one of 40 offers 40.
        const int available =
            std::min(100, choice.randomCategory == kAllCategories
                              ? questions.countInCategories()
                              : questions.countInCategoriesNamed(choice.randomCategory));
        // Three outcomes are kept apart here. With 40 questions on offer, "abc" or 40000 fails as
        // no usable number, 0 is refused with the panel's message and exit code 1, 41 fails with
        // the limit named, and 40 passes.
        const auto n = wholeNumber(parser.value(count), 0, 32767);
        if (!n)
            return fail(QStringLiteral("--count takes a whole number."));
        if (*n == 0 || available == 0)
            return refuse(kNoNumber);
        if (*n > available)
            return fail(QStringLiteral("\"%1\" offers at most %2 questions to draw.")
                            .arg(choice.randomCategory)
                            .arg(available));
        choice.questionCount = int(*n);
    } else {
        choice.useSelected = true;
        // Without --category the marked questions of all categories are meant, and kAllCategories
        // skips the lookup below, which is for single categories.
        choice.selectedCategory = parser.isSet(category) ? parser.value(category) : kAllCategories;
        if (choice.selectedCategory != kAllCategories && !CategoryRepository(*bank.store)
                                                              .namesWithMarkedQuestions()
                                                              .contains(choice.selectedCategory))
            return refuse(kNoCategory);
    }

    // Seeded from the system and not from --seed, which sets versions.seed alone, so repeating
    // --seed with --count need not draw the same questions.
    SeededRandom draws(QRandomGenerator::system()->generate64());
    const SelectionReport selection = create_outbin(*bank.store, draws, choice);
    // create_outbin hands its error back as a value; throwing it here stops the run before
    // save_paper_exam.
    if (selection.error)
        throw *selection.error;
    SystemClock clock;
    const PaperExamResult made =
        save_paper_exam(*bank.store, selection.questionIds, out, options, clock, draws);
    if (parser.isSet(geometry)) {
        // Read back by the new identifier, so the geometry describes the exam as it was recorded.
        const auto exam = ExamRecordRepository(*bank.store).find(made.examId);
        writeGeometry(parser.value(geometry), sheetGeometryJson(*exam, options.paper));
    }
    print(stdout, QStringLiteral("exam %1\nseed %2\n").arg(made.examId).arg(made.seed));
    return 0;
}

} // namespace examora
