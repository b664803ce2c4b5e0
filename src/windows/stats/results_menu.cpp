/*
 * Puts the two results commands into a menu and runs the import. Each action asks the store
 * callback for the open data file at the moment of the click and does nothing when there is none,
 * so the menu follows a file opened or closed later.
 */
#include "windows/stats/results_menu.h"

#include "core/exams/results_import.h"
#include "platform/platform.h"
#include "widgets/command_guard.h"
#include "widgets/window_parts.h"
#include "windows/categories/frmInterchangeReport.h"
#include "windows/stats/frmStats.h"

#include <QFileInfo>
#include <QMenu>

namespace examora
{

void import_results_command(QWidget* parent, Platform& platform, Database& store)
{
    const QString path = platform.open.chooseOpen(QString::fromLatin1(kResultsFilter));
    if (path.isEmpty())
        return;
    ResultsImportReport report;
    {
        // The block restores the pointer before the report box opens and waits for the teacher.
        BusyPointer busy;
        report = importResults(store, path);
    }
    const QStringList lines = report.lines();
    // The last report line is passed on its own and again within the full text, so lines must not
    // be empty. Lines "a" and "b" give "b", and a text of the file name, "a" and "b" on three
    // lines.
    FrmInterchangeReport box(platform, QObject::tr("Import Results Report"), lines.last(),
                             QFileInfo(path).fileName() + QLatin1Char('\n') + lines.join(u'\n') +
                                 QLatin1Char('\n'),
                             parent);
    box.exec();
}

void add_results_menu(QMenu* file, QWidget* window, Platform& platform, const CommandGuard& guard,
                      std::function<Database*()> store)
{
    // store is copied into the lambda, but platform is held by reference and must outlive the
    // action.
    QAction* import = file->addAction(QObject::tr("Import &Results..."), window,
                                      guard.slot([window, &platform, store] {
                                          if (Database* db = store())
                                              import_results_command(window, platform, *db);
                                      }));
    import->setObjectName("mnuImportResults");
    QAction* stats = file->addAction(QObject::tr("Exam &Statistics"), window,
                                     guard.slot([window, &platform, store] {
                                         if (Database* db = store())
                                             show_exam_statistics(platform, *db, window);
                                     }));
    stats->setObjectName("mnuStatistics");
}

} // namespace examora
