/*
 * Starts the program either as a command-line run, which returns its exit code at once, or as a
 * window. The window path finds the bank first, then opens it or reports the failure through the
 * window.
 */
#include "cli/command_line.h"
#include "core/startup/bank_location.h"
#include "core/version.h"
#include "platform/desktop_platform.h"
#include "widgets/program_icon.h"
#include "widgets/shared_commands.h"
#include "windows/categories/frmMain.h"

#include <QApplication>
#include <optional>

int main(int argc, char* argv[])
{
    // Any argument makes a command-line run, without a window or a display.
    if (examora::isCommandLineRun(argc, argv))
        return examora::runCommandLine(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(examora::kProgramTitle);
    QApplication::setDesktopFileName(QStringLiteral("org.examora.Examora"));
    QApplication::setWindowIcon(examora::program_icon());

    // The window is given a reference to desktop.platform, so desktop is declared first and
    // outlives it.
    examora::DesktopPlatform desktop(examora::kProgramTitle);
    const examora::BankLocation where =
        examora::locateBank(QApplication::applicationDirPath(), desktop.settings);
    desktop.platform.bankFolder = where.bankFolder;
    desktop.platform.helpSite = examora::help_site(where.helpFolder);

    // The data file is compacted while the window is built.
    std::optional<examora::StartingStore> starting;
    // When the bank was not located, starting stays empty, and only the branch without an error
    // dereferences it.
    if (!where.error)
        starting.emplace(where.bankFolder);
    examora::FrmMain window(desktop.platform);
    if (where.error)
        window.Form_Load_failed(*where.error);
    else
        window.Form_Load(*starting);
    window.show();
    return app.exec();
}
