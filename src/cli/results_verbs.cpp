/*
 * Stores a results file in the bank, and prints statistics from the results stored there. Both
 * commands check their arguments before they take the bank. The import writes its report to
 * standard error and turns any problem in it into exit code 1. The statistics go to standard
 * output as summary lines and a table; with --csv the rows go to the file and only the summary is
 * printed.
 */
#include "cli/results_verbs.h"

#include "cli/cli_output.h"
#include "cli/held_bank.h"
#include "core/exams/results_import.h"
#include "core/interchange/file_text.h"
#include "core/startup/output_guard.h"
#include "core/stats/statistics_table.h"
#include "core/stats/stored_statistics.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace examora
{

namespace
{

// A row for the terminal: one line, its cells apart by tabs, so a question text's own tabs and
// line breaks become blanks.
QString tableLine(const QStringList& cells)
{
    QStringList flat;
    for (QString cell : cells) {
        // Each character becomes one blank, so a carriage return with a line feed leaves two, and
        // the row keeps its number of columns.
        for (const QChar c : {u'\t', u'\r', u'\n'})
            cell.replace(c, u' ');
        flat << cell;
    }
    return flat.join(u'\t') + u'\n';
}

} // namespace

int runResults(const QStringList& arguments)
{
    QCommandLineParser parser;
    if (!parser.parse(arguments))
        return fail(parser.errorText() + QStringLiteral(" See examora --help."));
    const QStringList words = parser.positionalArguments();
    if (words.size() != 2 || words[0] != QLatin1String("import"))
        return fail(QStringLiteral("name one results file: examora results import FILE."));
    HeldBank bank = holdBank();
    const ResultsImportReport report = importResults(*bank.store, words[1]);
    print(stderr, report.lines().join(u'\n') + u'\n');
    return report.problems.isEmpty() ? 0 : 1;
}

int runStats(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption exam(QStringLiteral("exam"), QString(), QStringLiteral("id"));
    const QCommandLineOption category(QStringLiteral("category"), QString(),
                                      QStringLiteral("name"));
    const QCommandLineOption csv(QStringLiteral("csv"), QString(), QStringLiteral("file"));
    parser.addOptions({exam, category, csv});
    if (!parser.parse(arguments))
        return fail(parser.errorText() + QStringLiteral(" See examora --help."));
    // The two flags are equal when both or neither is given, so this one test demands exactly one
    // of them.
    if (!parser.positionalArguments().isEmpty() || parser.isSet(exam) == parser.isSet(category))
        return fail(QStringLiteral("name one exam with --exam or one category with --category."));
    HeldBank bank = holdBank();
    // A single exam is wrapped in a vector so that the code below treats it like a category's
    // many.
    const std::vector<ExamStatistics> exams =
        parser.isSet(exam)
            ? std::vector<ExamStatistics>{storedExamStatistics(*bank.store, parser.value(exam))}
            : categoryStatistics(*bank.store, parser.value(category));
    QString summary;
    // The three texts go into one arg call, which fills all the places at once, so a title that
    // holds "%3" stays as it is.
    for (const ExamStatistics& stats : exams)
        summary +=
            QStringLiteral("Exam %1 (%2): %3\n").arg(stats.examId, stats.title, examSummary(stats));
    if (parser.isSet(csv)) {
        const QString path = parser.value(csv);
        // The path is tested against the bank's folder before anything is written to it.
        refuseBankTarget(path, QFileInfo(bank.store->path()).absolutePath());
        writeWholeFile(path, statisticsCsv(exams));
        print(stdout, summary);
        return 0;
    }
    QString table = tableLine(statisticsHeader());
    // One row per question and exam: two exams of 30 questions give 60 rows under the one header.
    for (const ExamStatistics& stats : exams)
        for (const ItemStatistics& item : stats.items)
            table += tableLine(statisticsRow(stats, item));
    print(stdout, summary + table);
    return 0;
}

} // namespace examora
