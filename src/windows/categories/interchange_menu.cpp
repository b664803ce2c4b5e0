/*
 * Runs question import and export for the main window's File menu. Each command passes through the
 * same stages: reloadCategories so that edits on screen reach the store first, a file choice, the
 * work itself under a progress display, then a report window. Leaving the file choice ends the
 * command silently, while a cancelled run ends in a message box instead of the report. The menu
 * handlers ask for the open store at each click, so the menu can be built before there is one.
 */
#include "windows/categories/interchange_menu.h"

#include "core/interchange/export_questions.h"
#include "core/interchange/import_questions.h"
#include "core/interchange/report_spool.h"
#include "core/store/category_repository.h"
#include "core/store/question_repository.h"
#include "core/version.h"
#include "platform/platform.h"
#include "widgets/command_guard.h"
#include "widgets/progress_of.h"
#include "widgets/window_parts.h"
#include "windows/categories/frmExport.h"
#include "windows/categories/frmInterchangeReport.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenuBar>

#include <memory>

namespace examora
{

namespace
{

void tell(Platform& platform, const QString& text)
{
    platform.prompt.show(text, kProgramTitle, MessageIcon::Information, MessageButtons::Ok);
}

} // namespace

void import_questions_command(QWidget* parent, Platform& platform, Database& store,
                              const std::function<void()>& reloadCategories, bool duplicates)
{
    const QString path = platform.open.chooseOpen(importFilter());
    if (path.isEmpty())
        return;
    // Runs only once a file is chosen, so backing out of the dialog leaves the window as it was.
    reloadCategories();
    // The lines go to a temporary file as the import runs: a file of any length reports in
    // bounded memory.
    ReportSpool spool(true);
    InterchangeReport report;
    {
        // The block ends the progress display and the busy pointer before a message or the report
        // opens; the report is declared outside it because it is still needed then.
        ProgressOf progress(
            platform.progress,
            QStringLiteral("Importing questions from %1...").arg(QFileInfo(path).fileName()));
        BusyPointer busy;
        ImportOptions options;
        options.duplicates = duplicates;
        report = importQuestions(store, path, options, progress.callback(), spool.sink());
    }
    if (report.cancelled)
        return tell(platform, report.summary());
    reloadCategories();
    // The spool is declared before the box and so outlives it, which matters because the box is
    // handed the spool that holds the lines.
    FrmInterchangeReport box(platform, report, spool, parent);
    box.exec();
}

void export_questions_command(QWidget* parent, Platform& platform, Database& store,
                              const std::function<void()>& reloadCategories)
{
    reloadCategories();
    // Read after the reload, so that the chooser offers the categories as they were just written
    // back.
    const std::vector<Category> categories = CategoryRepository(store).all();
    if (categories.empty())
        return tell(platform, QStringLiteral("There are no categories to export."));
    FrmExport chooser(categories, QuestionRepository(store).countIncluded(), parent);
    if (chooser.exec() != QDialog::Accepted)
        return;
    const ExportChoice choice = chooser.choice();

    const SaveAsChoice file = platform.saveAs.chooseSaveAs(exportFilter());
    if (file.fileName.isEmpty())
        return;
    // The ending of the file name alone decides the format; a name without a known ending is
    // refused here, before anything is exported.
    const std::optional<Format> format = formatOfFile(file.fileName);
    if (!format)
        return tell(platform, QStringLiteral("Choose a file name ending in .xml (Moodle XML), "
                                             ".gift or .txt (GIFT), .csv (CSV) or .zip (QTI)."));
    ReportSpool spool(false);
    InterchangeReport report;
    {
        ProgressOf progress(platform.progress,
                            QStringLiteral("Exporting questions to %1...").arg(file.fileTitle));
        BusyPointer busy;
        report = exportQuestions(store, file.fileName, *format, choice, progress.callback(),
                                 spool.sink());
    }
    if (report.cancelled)
        return tell(platform, report.summary());
    FrmInterchangeReport box(platform, report, spool, parent);
    box.exec();
}

void add_interchange_menu(QMenuBar* bar, Platform& platform, std::function<Database*()> store,
                          std::function<void()> reloadCategories)
{
    // Shared because the handlers outlive this function: each holds a copy of the pointer, and
    // both commands run under the one guard.
    auto guard = std::make_shared<CommandGuard>(recordWindowReport(platform.prompt));
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName("mnuFile");
    // Wraps a command as a click handler. Everything is captured by copy, since the locals here
    // are gone by the time of a click, except the platform, which must outlive the menu bar.
    const auto command = [=, &platform](auto run) {
        return [=, &platform] {
            Database* db = store();
            if (!db)
                return;
            // The parent window is looked up at the click, so the bar need not be inside its final
            // window when the menu is built.
            guard->run([&] { run(bar->window(), platform, *db, reloadCategories); });
        };
    };
    // Unticked, an import leaves out the questions a category holds already.
    QAction* duplicates = new QAction(QStringLiteral("Import Questions Already in the &Bank"), bar);
    duplicates->setObjectName("mnuImportDuplicates");
    duplicates->setCheckable(true);
    QAction* import = file->addAction(
        QStringLiteral("&Import Questions…"), bar,
        command([duplicates](QWidget* parent, Platform& p, Database& db,
                             const std::function<void()>& reload) {
            // The tick is read when the command runs, so a change made just before the click
            // counts.
            import_questions_command(parent, p, db, reload, duplicates->isChecked());
        }));
    import->setObjectName("mnuImport");
    // Created ahead of the import action, whose handler needs the pointer, but added after it so
    // that it stands below it in the menu.
    file->addAction(duplicates);
    QAction* exporting = file->addAction(QStringLiteral("&Export Questions…"), bar,
                                         command(export_questions_command));
    exporting->setObjectName("mnuExport");
}

} // namespace examora
