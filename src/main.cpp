#include "core/version.h"
#include "platform/desktop_address_opener.h"
#include "platform/desktop_printer.h"
#include "platform/desktop_prompt.h"
#include "platform/desktop_save_as.h"
#include "platform/desktop_settings.h"
#include "platform/platform.h"
#include "windows/categories/frmMain.h"

#include <QApplication>
#include <QDateTime>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(examora::kProgramTitle);

    examora::DesktopPrompt prompt;
    examora::DesktopSaveAs saveAs;
    examora::DesktopAddressOpener addresses;
    examora::DesktopPrinter printer;
    examora::DesktopSettings settings(examora::kProgramTitle);
    examora::SystemClock clock;
    examora::SeededRandom random(quint64(QDateTime::currentMSecsSinceEpoch()));
    examora::Platform platform{prompt,   saveAs, addresses, printer,
                               settings, clock,  random,    QApplication::applicationDirPath()};

    examora::FrmMain window(platform);
    window.Form_Load();
    window.show();
    return app.exec();
}
