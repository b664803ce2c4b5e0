// The program's start-up as the benchmark times it: the same services and main window as the
// program, on the data file of the folder given, ending as soon as the first category is shown.
#include "core/version.h"
#include "platform/desktop_platform.h"
#include "windows/categories/frmMain.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(examora::kProgramTitle);
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_probe <folder>\n");
        return 2;
    }
    examora::DesktopPlatform desktop(examora::kProgramTitle, QString::fromLocal8Bit(argv[1]));
    examora::FrmMain window(desktop.platform);
    window.Form_Load();
    window.show();
    // Once the event loop has shown the window, the first category is on the screen.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    std::printf("%d\n", window.row_count());
    return window.row_count() > 0 ? 0 : 1;
}
