#include "app/desktop_address_opener.h"
#include "app/desktop_printer.h"
#include "app/desktop_prompt.h"
#include "app/desktop_save_as.h"
#include "app/platform.h"
#include "app/version.h"
#include "categories/frmMain.h"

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
    examora::DesktopSettings settings;
    examora::SystemClock clock;
    examora::SeededRandom random(quint64(QDateTime::currentMSecsSinceEpoch()));
    examora::Platform platform{prompt,   saveAs, addresses, printer,
                               settings, clock,  random,    QApplication::applicationDirPath()};

    examora::FrmMain window(platform);
    window.Form_Load();
    window.show();
    return app.exec();
}
