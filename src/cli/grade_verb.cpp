/*
 * Grades scanned answer sheets from the command line and reports what a person still has to look
 * at. The scans are listed as pages, read with the catalog taken from the bank and turned into
 * graded sheets, which are stored before the optional CSV is written. Reasons for a look gather in
 * one text, first from unsettled sheets, then from those stored already. That text decides between
 * exit codes 0 and 1.
 */
#include "cli/grade_verb.h"

#include "cli/cli_output.h"
#include "cli/held_bank.h"
#include "core/error.h"
#include "core/startup/output_guard.h"
#include "platform/clock.h"
#include "scan/graded_sheet.h"
#include "scan/scan_run.h"
#include "scan/sheet_catalog.h"
#include "scan/sheet_results.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QSaveFile>

namespace examora
{

namespace
{

// The exit code when some sheets need a look in the window.
constexpr int kNeedsLook = 1;

// QSaveFile writes to a temporary file and replaces the target at commit(), so a failed write
// leaves an earlier CSV as it was. A short write counts as a failure too.
void writeCsv(const QString& path, const QByteArray& csv)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
        throw Error(ErrorNumber::FileAccess,
                    QStringLiteral("Path/File access error: cannot write '%1'").arg(path));
}

} // namespace

int runGrade(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption csv(QStringLiteral("csv"), QString(), QStringLiteral("file"));
    parser.addOption(csv);
    if (!parser.parse(arguments))
        return fail(parser.errorText() + QStringLiteral(" See examora --help."));
    const QStringList scans = parser.positionalArguments();
    if (scans.isEmpty())
        return fail(QStringLiteral("name the scanned sheets, SCAN...; see examora --help."));

    HeldBank bank = holdBank();
    // Checked before a scan is read or a sheet stored, so a refused CSV path costs no work and
    // changes no results.
    if (parser.isSet(csv))
        refuseBankTarget(parser.value(csv), QFileInfo(bank.store->path()).absolutePath());
    const std::shared_ptr<const SheetCatalog> catalog = SheetCatalog::fromStore(*bank.store);
    const std::vector<PageRead> reads = readAllPages(listPages(scans), catalog);
    const std::vector<GradedSheet> sheets = gradeSheets(reads, *catalog);

    // These pointers lead into the vector sheets, which must not grow or go away while they are in
    // use.
    std::vector<const GradedSheet*> all;
    for (const GradedSheet& s : sheets)
        all.push_back(&s);
    // Without a teacher to ask, a sheet stored already stays as it is.
    QStringList kept;
    SystemClock clock;
    const StoredSheets stored = storeSheets(*bank.store, all, clock.now(),
                                            [&](const GradedSheet& s, const ExamResult& old) {
                                                kept << QStringLiteral("%1: student %2 is stored "
                                                                       "already (from %3); kept")
                                                            .arg(s.origin(), s.student, old.origin);
                                                return false;
                                            });
    // The CSV gets all the sheets, including those that were not stored.
    if (parser.isSet(csv))
        writeCsv(parser.value(csv), sheetsCsv(all));

    QString looks;
    for (const GradedSheet& s : sheets)
        if (!s.settled())
            looks += s.origin() + QStringLiteral(": ") + needsLook(s) + QLatin1Char('\n');
    for (const QString& line : kept)
        looks += line + QLatin1Char('\n');
    if (!looks.isEmpty())
        print(stderr, looks);
    // The second number is whatever was not added: 10 sheets with 8 added print "8 sheets stored,
    // 2 need a look".
    print(stdout, QStringLiteral("%1 sheets stored, %2 need a look\n")
                      .arg(stored.added)
                      .arg(qsizetype(sheets.size()) - stored.added));
    return looks.isEmpty() ? 0 : kNeedsLook;
}

} // namespace examora
