/*
 * Takes the chosen scan files through reading to the results window. The catalog is loaded once
 * and shared by the page readers and that window. While pages are read on other threads, a local
 * event loop keeps the progress box responsive; a cancel drops the pages already read and no
 * results window opens.
 */
#include "windows/scan/grade_scanned_sheets.h"

#include "core/version.h"
#include "platform/platform.h"
#include "scan/graded_sheet.h"
#include "scan/scan_run.h"
#include "scan/sheet_catalog.h"
#include "windows/scan/frmScanResults.h"

#include <QEventLoop>
#include <QFutureWatcher>

namespace examora
{

namespace
{

// Reads the pages off the window's thread while the progress box counts them; none when the
// teacher pressed Cancel.
std::optional<std::vector<PageRead>> readWithProgress(ProgressBox& box, std::vector<ScanPage> pages,
                                                      std::shared_ptr<const SheetCatalog> catalog)
{
    box.start(QStringLiteral("Reading %1 scanned pages...").arg(pages.size()),
              qint64(pages.size()));
    // pages is moved away here, so its count had to be taken above.
    QFuture<PageRead> future = readPages(std::move(pages), std::move(catalog));
    bool cancelled = !box.advance(0);
    if (cancelled)
        future.cancel();
    QFutureWatcher<PageRead> watcher;
    QEventLoop loop;
    // Connected before setFuture so that no signal is missed. The watcher delivers its signals on
    // this thread, so the reading threads don't touch the box.
    QObject::connect(&watcher, &QFutureWatcherBase::progressValueChanged, &loop, [&](int done) {
        if (!cancelled && !box.advance(done)) {
            cancelled = true;
            future.cancel();
        }
    });
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
    // cancel() does not interrupt a page already being read; this waits for such pages to end.
    future.waitForFinished();
    box.finish();
    if (cancelled || future.isCanceled())
        return std::nullopt;
    const QList<PageRead> reads = future.results();
    return std::vector<PageRead>(reads.begin(), reads.end());
}

} // namespace

void grade_scanned_sheets(QWidget* parent, Platform& platform, Database& store)
{
    const QStringList files = platform.open.chooseOpenFiles(scanFilter());
    if (files.isEmpty())
        return;
    const std::shared_ptr<const SheetCatalog> catalog = SheetCatalog::fromStore(store);
    auto reads = readWithProgress(platform.progress, listPages(files), catalog);
    // No value means cancelled; an empty list of pages still opens the results window.
    if (!reads) {
        platform.prompt.show(QStringLiteral("The reading of the scans was cancelled; nothing "
                                            "was stored."),
                             kProgramTitle, MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    FrmScanResults results(platform, store, catalog, std::move(*reads), parent);
    results.exec();
}

} // namespace examora
