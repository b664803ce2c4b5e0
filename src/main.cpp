#include "core/version.h"
#include "platform/desktop_platform.h"
#include "windows/categories/frmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(examora::kProgramTitle);

    examora::DesktopPlatform desktop(examora::kProgramTitle, QApplication::applicationDirPath());
    examora::FrmMain window(desktop.platform);
    window.Form_Load();
    window.show();
    return app.exec();
}
