// Takes the pictures of the help pages: each window of the program, opened headless on a small
// sample bank in the state a page describes, saved as a PNG file named after it.
//
//   help_screenshots <folder>
//
// scripts/help_screenshots.sh builds it and writes the pictures into help/help/images/.

#include "core/store/datafile.h"
#include "core/version.h"
#include "core/web/engine_text.h"
#include "platform/platform.h"
#include "quiet_platform.h"
#include "widgets/frmHelpPrint.h"
#include "widgets/frmHelpServer.h"
#include "widgets/program_icon.h"
#include "widgets/shared_commands.h"
#include "widgets/spell_text.h"
#include "windows/categories/frmAbout.h"
#include "windows/categories/frmMain.h"
#include "windows/print/frmPrint.h"
#include "windows/questions/frmQuestion.h"
#include "windows/web/frmExamlet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <functional>

using namespace examora;

namespace
{

// Returns false, after a message on stderr, when the picture can't be written; on success the path
// goes to stdout. The window stays open afterwards, so a caller can change its state and save it
// again under another name, as is done with the print utility and the wizard.
bool save(QWidget& window, const QString& folder, const QString& name)
{
    window.show();
    window.activateWindow();
    // Showing and activating a window only queues part of the work, and handling one event can
    // post others, such as layout and repaint requests. Several rounds let these settle before the
    // grab.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    // The image format follows from the .png suffix of the path.
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "help_screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

// Exits with 0 when every picture was written, 1 when at least one failed and 2 on wrong usage.
int main(int argc, char* argv[])
{
    // Must come before the QApplication, which loads its platform plugin as it is constructed. It
    // replaces any value already in the environment, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(kProgramTitle);
    QApplication::setWindowIcon(program_icon());
    // QApplication has already taken the options it recognises out of argv, so the count covers
    // only the program name and what is left.
    if (argc != 2) {
        std::fprintf(stderr, "usage: help_screenshots <folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    // Declared ahead of the services and the windows, and so destroyed after them: the folder with
    // the bank is removed only once they are gone.
    QTemporaryDir bank;
    createDataFile(QDir(bank.path()).filePath(QStringLiteral("data.mdb")), currentEngineText());
    quiet::QuietPlatform services(bank.path(), help_site(bank.path()));
    bool ok = true;

    {
        // The editor, the print utility and the wizard below all work on this window's store, so
        // it is declared first in the block and destroyed last.
        FrmMain window(services.platform);
        window.Form_Load();
        // Unlike &&, this form still calls save after an earlier failure: one bad picture doesn't
        // stop the others, but it does set the exit code.
        ok &= save(window, out, QStringLiteral("frmMain"));

        // Written before the editor is built and loaded. The key goes in as decimal text because
        // settings hold strings.
        services.settings.write(QStringLiteral("Counter"), QString::number(window.category_key()));
        services.settings.write(QStringLiteral("Category"), QStringLiteral("Sample Questions"));
        FrmQuestion editor(services.platform, *window.store());
        editor.Form_Load();
        ok &= save(editor, out, QStringLiteral("frmQuestion"));

        // The print utility with a title, and then with questions drawn at random from all.
        FrmPrint print(services.platform, *window.store());
        // findChild matches both the type and the object name, so a control that is renamed or
        // changes its class must be changed here as well.
        print.findChild<SpellText*>(QStringLiteral("txtTitle"))
            ->setText(QStringLiteral("Unit 3: How the question bank works"));
        print.findChild<SpellText*>(QStringLiteral("txtInstructions"))
            ->setText(QStringLiteral("Circle the letter of the best answer."));
        ok &= save(print, out, QStringLiteral("frmPrint_headings"));
        print.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
        // click() goes through the button's signals as a user's click does, so the handlers
        // connected to them run.
        print.findChild<QAbstractButton*>(QStringLiteral("optRandom"))->click();
        auto* categories = print.findChild<QComboBox*>(QStringLiteral("cboRandom"));
        categories->setCurrentIndex(0);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so it is
        // emitted by hand to reach the slots connected to it.
        emit categories->activated(0);
        ok &= save(print, out, QStringLiteral("frmPrint_questions"));

        // The exam wizard on a server exam with its password, title and mail settings.
        FrmExamlet wizard(services.platform, *window.store());
        auto* tabs = wizard.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        wizard.findChild<QAbstractButton*>(QStringLiteral("optServer"))->click();
        wizard.findChild<QLineEdit*>(QStringLiteral("txtPassword"))
            ->setText(QStringLiteral("secret"));
        wizard.findChild<SpellText*>(QStringLiteral("txtTitle"))
            ->setText(QStringLiteral("Unit 3: How the question bank works"));
        wizard.findChild<SpellText*>(QStringLiteral("txtInstructions"))
            ->setText(QStringLiteral("Choose the best answer to every question, then press "
                                     "Grade Examination."));
        wizard.findChild<QAbstractButton*>(QStringLiteral("chkEmail"))->click();
        wizard.findChild<QLineEdit*>(QStringLiteral("txtEmail"))
            ->setText(QStringLiteral("teacher@school.example.org"));
        wizard.findChild<QLineEdit*>(QStringLiteral("txtServer"))
            ->setText(QStringLiteral("smtp.school.example.org"));
        // Pairs a tab's index with its picture's name: {3, "frmExamlet_email"} turns to the tab at
        // index 3 and writes frmExamlet_email.png. The controls are filled in once, before the
        // loop, so the pictures show one and the same exam.
        const struct {
            int page;
            const char* name;
        } pages[] = {{0, "frmExamlet_format"}, {1, "frmExamlet_headings"}, {3, "frmExamlet_email"}};
        for (const auto& page : pages) {
            tabs->setCurrentIndex(page.page);
            ok &= save(wizard, out, QString::fromLatin1(page.name));
        }
    }
    {
        // Each of the remaining windows has its own block, so it is destroyed before the next one
        // opens.
        FrmHelpPrint prompt(services.platform);
        ok &= save(prompt, out, QStringLiteral("frmHelpPrint"));
    }
    {
        FrmHelpServer prompt(services.platform);
        ok &= save(prompt, out, QStringLiteral("frmHelpServer"));
    }
    {
        FrmAbout about;
        ok &= save(about, out, QStringLiteral("frmAbout"));
    }
    return ok ? 0 : 1;
}
