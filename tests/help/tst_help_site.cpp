// The help site as built beside the program: every page the windows open exists, and no page
// links to anything that is not there.

#include "bank.h"
#include "help_links.h"
#include "modal.h"
#include "scripted_platform.h"
#include "widgets/frmHelpPrint.h"
#include "widgets/frmHelpServer.h"
#include "widgets/shared_commands.h"
#include "windows/categories/frmMain.h"
#include "windows/paper/frmPaper.h"
#include "windows/print/frmPrint.h"
#include "windows/questions/frmQuestion.h"
#include "windows/stats/frmStats.h"
#include "windows/web/frmExamlet.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPushButton>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

// The macro is a string literal from the build, joined with "/help" at compile time.
const QString kSite = QStringLiteral(EXAMORA_OUTPUT_DIR "/help");

// The file behind the last address a window opened.
QString lastOpened(const TestPlatform& t)
{
    // Empty until a window has opened something; the existence test in check() then fails, as no
    // file has an empty name.
    return t.addresses.opened.isEmpty() ? QString() : fileOfAddress(t.addresses.opened.last());
}

// A copy of the help site's files under `folder`.
void copySite(const QString& folder)
{
    QDirIterator files(kSite, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        // The path relative to kSite is kept, so help/exam.htm lands in the copy's own help folder
        // and the links between pages still hold.
        const QString to = QDir(folder).filePath(QDir(kSite).relativeFilePath(from));
        // QFile::copy() does not create folders, so the target's folder has to be there first.
        QDir().mkpath(QFileInfo(to).path());
        QVERIFY(QFile::copy(from, to));
    }
}

} // namespace

class TestHelpSite : public QObject
{
    Q_OBJECT

private slots:
    void everyPageIsThere_data()
    {
        QTest::addColumn<QString>("page");
        for (const char* page :
             {"index.htm", "help/index.htm", "help/print.htm", "help/exam.htm", "help/server.htm",
              "help/interchange.htm", "help/paper.htm", "help/results.htm", "help/grading.htm"})
            QTest::newRow(page) << page;
    }
    void everyPageIsThere()
    {
        QFETCH(QString, page);
        QVERIFY2(QFileInfo(QDir(kSite).filePath(page)).isFile(), qPrintable(page));
    }

    void noLinkLeadsNowhere()
    {
        const QStringList dead = deadLinks(kSite);
        QVERIFY2(dead.isEmpty(), qPrintable(dead.join('\n')));
    }

    // Each window's Help, as the teacher presses it, opens a page of the site, wherever the site
    // is: also in a folder whose name holds what an address would read as its own marks.
    void eachWindowsHelpOpensAPage_data()
    {
        QTest::addColumn<QString>("under");
        QTest::newRow("beside the program") << QString();
        // In an address a bare # starts the fragment and % starts an escape, so this path comes
        // back whole only if both were encoded.
        QTest::newRow("a folder holding # and %") << "Class #3 (100%)";
        // Here %23 is part of the folder's real name. Decoding once too often would give a#b,
        // which does not exist.
        QTest::newRow("a folder looking escaped") << "a%23b";
    }
    void eachWindowsHelpOpensAPage()
    {
        QFETCH(QString, under);
        TestPlatform t;
        QString site = kSite;
        if (!under.isEmpty()) {
            site = QDir(t.folder.path()).filePath(under + "/help");
            copySite(site);
        }
        t.platform.helpSite = help_site(site);
        makeDataFile(t.folder.path());
        const int key = addCategory(*openBank(t.folder.path()), QStringLiteral("Biology"));

        QStringList opened;
        // A failed QVERIFY2 returns from this lambda only, so the remaining windows are still
        // tried. The failed one adds nothing to the list, and the comparison at the end then
        // differs too.
        const auto check = [&](const QString& what) {
            const QString file = lastOpened(t);
            QVERIFY2(QFileInfo(file).exists(), qPrintable(what + ": " + file));
            // For a copied site this also catches a page opened from the built site, which exists
            // as well but lies elsewhere.
            QVERIFY2(file.startsWith(site), qPrintable(what + ": " + file));
            opened << QDir(site).relativeFilePath(file);
        };

        FrmMain main(t.platform);
        main.Form_Load();
        QTest::mouseClick(main.findChild<QPushButton*>("cmdHelp"), Qt::LeftButton);
        check("View Help File");
        main.findChild<QAction*>("mnuContents")->trigger();
        check("Help Contents");
        main.findChild<QAction*>("mnuWebsite")->trigger();
        check("Examora Website");
        // The website action opens the site's folder, not a page, and exists() is true for a
        // folder; so its start page is looked for separately.
        QVERIFY(QFileInfo(QDir(lastOpened(t)).filePath("index.htm")).isFile());

        t.settings.write("Counter", QString::number(key));
        // The windows from here on borrow the main window's store. main is declared before them
        // and so destroyed after them.
        FrmQuestion editor(t.platform, *main.store());
        editor.Form_Load();
        editor.findChild<QAction*>("mnuContents")->trigger();
        check("the question editor's Help Contents");

        FrmExamlet wizard(t.platform, *main.store());
        QTest::mouseClick(wizard.findChild<QPushButton*>("cmdHelp"), Qt::LeftButton);
        check("the exam wizard's Help");

        FrmPrint utility(t.platform, *main.store());
        QTest::mouseClick(utility.findChild<QPushButton*>("cmdHelp"), Qt::LeftButton);
        check("the print utility's Help");

        FrmPaper paper(t.platform, *main.store());
        QTest::mouseClick(paper.findChild<QPushButton*>("cmdHelp"), Qt::LeftButton);
        check("the paper exam's Help");

        FrmStats statistics(t.platform, *main.store());
        QTest::mouseClick(statistics.findChild<QPushButton*>("cmdHelp"), Qt::LeftButton);
        check("the statistics window's Help");

        FrmHelpPrint print(t.platform);
        QTest::mouseClick(print.findChild<QPushButton*>("cmdHelp"), Qt::LeftButton);
        check("the printer prompt's Help");
        FrmHelpServer server(t.platform);
        QTest::mouseClick(server.findChild<QPushButton*>("cmdHelp"), Qt::LeftButton);
        check("the server prompt's Help");

        // One entry for each click, in order, with "." for the site's folder itself. A button that
        // opens another window's page passes check(), since that page exists too; this comparison
        // is what notices it.
        QCOMPARE(opened, QStringList({"help/index.htm", "help/index.htm", ".", "help/index.htm",
                                      "help/exam.htm", "help/print.htm", "help/paper.htm",
                                      "help/results.htm", "help/print.htm", "help/server.htm"}));
    }
};

QTEST_MAIN(TestHelpSite)
#include "tst_help_site.moc"
