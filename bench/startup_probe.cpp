// The program's start-up as the benchmark times it: the same steps as the program, run as if it
// stood in the folder given (so it finds the data file there), ending as soon as the first
// category is shown.
#include "core/startup/bank_location.h"
#include "core/version.h"
#include "platform/desktop_platform.h"
#include "widgets/shared_commands.h"
#include "windows/categories/frmMain.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(examora::kProgramTitle);
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_probe <folder>\n");
        return 2;
    }
    examora::DesktopPlatform desktop(examora::kProgramTitle);
    const examora::BankLocation where =
        examora::locateBank(QString::fromLocal8Bit(argv[1]), desktop.settings);
    desktop.platform.bankFolder = where.bankFolder;
    desktop.platform.helpSite = examora::help_site(where.helpFolder);
    // The data file is compacted while the window is built, as the program does it.
    std::optional<examora::StartingStore> starting;
    if (!where.error)
        starting.emplace(where.bankFolder);
    examora::FrmMain window(desktop.platform);
    if (where.error)
        window.Form_Load_failed(*where.error);
    else
        window.Form_Load(*starting);
    window.show();
    const int categories = window.row_count();
    // Once the event loop has shown the window, the first category is on the screen: the
    // measured start-up ends there, before the program would close the window and write the
    // shown category back.
    QTimer::singleShot(0, &app, [categories] {
        std::printf("%d\n", categories);
        std::fflush(stdout);
        std::_Exit(categories > 0 ? 0 : 1);
    });
    return app.exec();
}
