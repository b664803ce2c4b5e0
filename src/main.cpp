#include "core/startup/bank_location.h"
#include "core/version.h"
#include "platform/desktop_address_opener.h"
#include "platform/desktop_printer.h"
#include "platform/desktop_prompt.h"
#include "platform/desktop_save_as.h"
#include "platform/desktop_settings.h"
#include "platform/platform.h"
#include "widgets/program_icon.h"
#include "widgets/shared_commands.h"
#include "windows/categories/frmMain.h"

#include <QApplication>
#include <QDateTime>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(examora::kProgramTitle);
    QApplication::setDesktopFileName(QStringLiteral("org.examora.Examora"));
    QApplication::setWindowIcon(examora::program_icon());

    examora::DesktopPrompt prompt;
    examora::DesktopSaveAs saveAs;
    examora::DesktopAddressOpener addresses;
    examora::DesktopPrinter printer;
    examora::DesktopSettings settings(examora::kProgramTitle);
    examora::SystemClock clock;
    examora::SeededRandom random(quint64(QDateTime::currentMSecsSinceEpoch()));
    const examora::BankLocation where =
        examora::locateBank(QApplication::applicationDirPath(), settings);
    examora::Platform platform{prompt,  saveAs,           addresses,
                               printer, settings,         clock,
                               random,  where.bankFolder, examora::help_site(where.helpFolder)};

    examora::FrmMain window(platform);
    if (where.error)
        window.Form_Load_failed(*where.error);
    else
        window.Form_Load();
    window.show();
    return app.exec();
}
