// The paper exam window driven as the author uses it: its pages and controls by name, the
// panel's checks, the seed, Save As, and what Create writes and records.
#include "bank.h"
#include "core/exams/exam_record_repository.h"
#include "modal.h"
#include "paper_bank.h"
#include "pdf_reading.h"
#include "scripted_platform.h"
#include "widgets/spell_text.h"
#include "windows/categories/frmMain.h"
#include "windows/paper/frmPaper.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

// The expected texts are compared whole with what the prompt recorded, so any change of wording in
// the window has to be made here too. This one serves both options; only the box that gets the
// focus tells the two cases apart.
const QString kNoCategory =
    QStringLiteral("Examora requires you to select a category of questions for this examination.");
const QString kNoOption = QStringLiteral("Examora requires that you select either random or "
                                         "preselected questions for this examination.");
const QString kNoNumber = QStringLiteral("You must select the number of questions for this exam.");

// Members are destroyed in reverse order: the window goes first, then the bank it works on, then
// the platform with its folder. Keep the declarations in this order.
struct PaperWindow {
    TestPlatform t;
    std::unique_ptr<Database> store;
    std::unique_ptr<FrmPaper> w;

    // Makes the bank but not the window, so that a test can first script the random values or the
    // printer and add questions. Until open() has run, w is null and the helpers below can't be
    // used.
    PaperWindow()
    {
        makeDataFile(t.folder.path());
        store = openBank(t.folder.path());
    }
    void open()
    {
        w = std::make_unique<FrmPaper>(t.platform, *store);
        w->show();
        w->activateWindow();
        // A window that stays inactive gives only a warning here; checks that depend on the
        // keyboard focus may then fail later, and the warning tells why.
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the paper exam window did not become active");
    }
    // Both the object name and the type must match. A miss ends the whole test program, so callers
    // use the result without a null check.
    template <typename T = QWidget> T* find(const char* name) const
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    QTabWidget* tabs() const { return find<QTabWidget>("SSTab1"); }
    // Pages count from 0: 1 is the questions panel, 2 holds the versions, paper, sheets and seed.
    // The tab is clicked as the author would, rather than set by index.
    void showPage(int index) const
    {
        QTabBar* bar = tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    void click(const char* button) const
    {
        QTest::mouseClick(find<QAbstractButton>(button), Qt::LeftButton);
    }
    // Clicks an option button or a check box on its mark.
    void choose(const char* option) const
    {
        auto* button = find<QAbstractButton>(option);
        // Qt takes a click on these buttons only over the mark and its label, so the centre of a
        // wide button with a short label could miss. Six pixels in from the left stays on the
        // mark.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // Works through the open list by keyboard, so the page holding the box must be showing. A
    // failed check in here leaves only this helper: the test is marked as failed, but its next
    // lines still run.
    void pick(const char* listName, const QString& entry) const
    {
        auto* list = find<QComboBox>(listName);
        const int row = list->findText(entry, Qt::MatchFixedString);
        QVERIFY2(row >= 0, qPrintable(entry));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        QTest::keyClick(view, Qt::Key_Home);
        // From the top, an entry at row 2 takes two presses. The count bounds the loop even if the
        // view ignores the keys, and the second condition stops it once the row is reached.
        for (int i = 0; i < row && view->currentIndex().row() < row; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        // The popup takes the mouse while it is open, so the next click must wait until it has
        // gone.
        QTRY_VERIFY(!view->isVisible());
    }
    // Adds to what the box already holds; nothing is cleared first.
    void typeInto(const char* box, const QString& text) const
    {
        QWidget* b = find(box);
        b->setFocus();
        QTest::keyClicks(b, text);
    }
    // The box opens with a seed already in it, so the old digits are deleted first; otherwise the
    // new ones would be joined to them.
    void setSeed(const QString& seed) const
    {
        auto* box = find<QLineEdit>("txtSeed");
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, seed);
    }
};

} // namespace

// Each test builds its own PaperWindow, with its own folder and bank, so none relies on what
// another left behind.
class TestPaperWindow : public QObject
{
    Q_OBJECT

private slots:
    void opensWithItsDefaults()
    {
        PaperWindow f;
        // Set before open(), since the seed is already in its box when the window appears: 0.25 of
        // 1,000,000,000 gives the 250000000 checked below.
        f.t.random.values = {0.25};
        // In points, 72 to the inch: 8.5 by 11 inches.
        f.t.printer.paper = QSizeF(612, 792); // a Letter printer
        f.open();
        QCOMPARE(f.w->objectName(), QStringLiteral("frmPaper"));
        QCOMPARE(f.w->windowTitle(), QStringLiteral("Paper Exam"));
        QVERIFY(f.w->isModal());
        QCOMPARE(f.tabs()->count(), 3);
        QCOMPARE(f.tabs()->currentIndex(), 0);
        QCOMPARE(f.tabs()->widget(1), f.find("ExamOptionsPanel"));
        QCOMPARE(f.find<QSpinBox>("spnVersions")->value(), 1);
        QCOMPARE(f.find<QSpinBox>("spnVersions")->maximum(), 26);
        QVERIFY(f.find<QCheckBox>("chkShuffleQuestions")->isChecked());
        QVERIFY(f.find<QCheckBox>("chkShuffleResponses")->isChecked());
        QCOMPARE(f.find<QComboBox>("cboPaper")->currentText(), QStringLiteral("Letter"));
        QVERIFY(!f.find<QCheckBox>("chkSheets")->isChecked());
        QVERIFY(!f.find<QSpinBox>("spnSheets")->isEnabled());
        QCOMPARE(f.find<QLineEdit>("txtSeed")->text(), QStringLiteral("250000000"));
        // A QDialog normally closes on Escape; this window must stay open.
        QTest::keyClick(f.w.get(), Qt::Key_Escape);
        QVERIFY(f.w->isVisible());
    }

    void theMainWindowsFileMenuOpensIt()
    {
        // Only the platform and the data file are used here; open() isn't called, because the main
        // window makes the paper window itself.
        PaperWindow f;
        FrmMain main(f.t.platform);
        main.Form_Load();
        auto* item = main.findChild<QAction*>(QStringLiteral("mnuPaper"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("&Paper Exam..."));
        QVERIFY(main.findChild<QMenu*>(QStringLiteral("mnuFile"))->actions().contains(item));
        QString opened;
        // Set up before the trigger, because the name is read as soon as trigger() returns: by
        // then the dialog must have been met and cancelled.
        whenModal([&](QWidget* w) {
            opened = w->objectName();
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")),
                              Qt::LeftButton);
        });
        item->trigger();
        QCOMPARE(opened, QStringLiteral("frmPaper"));
    }

    void aFailedPanelCheckShowsItsBoxOnTheQuestionsPage_data()
    {
        // An empty option leaves both buttons alone, and an empty focus skips the focus check.
        QTest::addColumn<QString>("option"); // "", "random" or "selected"
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no option") << QString() << kNoOption << QString();
        QTest::newRow("random without a category") << "random" << kNoCategory << "cboRandom";
        QTest::newRow("selected without a category")
            << "selected" << kNoCategory << "cboSelectCategory";
    }

    void aFailedPanelCheckShowsItsBoxOnTheQuestionsPage()
    {
        QFETCH(QString, option);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        PaperWindow f;
        addPaperQuestions(*f.store, addCategory(*f.store, QStringLiteral("Paper")), 4);
        f.open();
        if (!option.isEmpty()) {
            f.showPage(1);
            f.choose(option == QLatin1String("random") ? "optRandom" : "optSelect");
        }
        // Back to the first page, so that finding page 1 current afterwards proves that Create
        // turned to it.
        f.showPage(0);
        f.click("cmdCreate");
        QCOMPARE(f.t.prompt.shown.size(), 1);
        QCOMPARE(f.t.prompt.shown[0].text, message);
        QCOMPARE(f.t.prompt.shown[0].icon, MessageIcon::Information);
        QCOMPARE(f.tabs()->currentIndex(), 1);
        if (!focus.isEmpty())
            QTRY_COMPARE(QApplication::focusWidget(), f.find(qPrintable(focus)));
        // No filter recorded means Save As was never asked: the panel's checks come before it.
        QVERIFY(f.t.saveAs.filters.isEmpty());
        QVERIFY(f.w->isVisible());
    }

    void writesTheExamItsKeyAndSheetsAndRecordsIt()
    {
        PaperWindow f;
        addPaperQuestions(*f.store, addCategory(*f.store, QStringLiteral("Paper")), 8);
        f.open();
        f.typeInto("txtTitle", QStringLiteral("Final"));
        f.showPage(1);
        f.choose("optSelect");
        f.pick("cboSelectCategory", QStringLiteral("Paper"));
        f.showPage(2);
        auto* versions = f.find<QSpinBox>("spnVersions");
        versions->setFocus();
        // The box opens at 1; with that selected, the typed 3 replaces it instead of making a
        // two-digit number.
        versions->selectAll();
        QTest::keyClicks(versions, QStringLiteral("3"));
        f.pick("cboPaper", QStringLiteral("A4"));
        f.choose("chkSheets");
        QVERIFY(f.find<QSpinBox>("spnSheets")->isEnabled());
        f.setSeed(QStringLiteral("31337"));
        const QString path = f.t.folder.filePath(QStringLiteral("final.pdf"));
        // The answer must be ready before Create is clicked, as Save As is asked during that
        // click.
        f.t.saveAs.choose(path);
        f.click("cmdCreate");

        QCOMPARE(f.t.saveAs.filters, QStringList{kPaperFilter});
        QTRY_VERIFY(!f.w->isVisible());
        QCOMPARE(f.w->result(), int(QDialog::Accepted));
        const QStringList ids = ExamRecordRepository(*f.store).ids();
        QCOMPARE(ids.size(), 1);
        QCOMPARE(f.t.prompt.shown.size(), 1);
        QVERIFY(f.t.prompt.shown[0].text.contains(ids[0]));
        QVERIFY(f.t.prompt.shown[0].text.contains(QStringLiteral("seed 31337")));
        const auto exam = ExamRecordRepository(*f.store).find(ids[0]);
        QCOMPARE(exam->seed, std::optional<quint64>(31337));
        QCOMPARE(exam->versions.size(), size_t(3));
        // The test never touches spnSheets, so 30 is the number the box opens with. Three versions
        // of 30 sheets, a page each, make the 90 pages checked below.
        QCOMPARE(exam->sheetsPerVersion, 30);
        QCOMPARE(exam->paper, QStringLiteral("A4"));
        QCOMPARE(exam->title, QStringLiteral("Final"));
        QCOMPARE(pdfInfo(f.t.folder.filePath(QStringLiteral("final-sheets.pdf")),
                         QStringLiteral("Pages")),
                 QStringLiteral("90"));
        QVERIFY(QFile::exists(f.t.folder.filePath(QStringLiteral("final-key.pdf"))));
        // A4 is 210 by 297 mm, about 595.28 by 841.89 points, which toSize() rounds to 595 by 842.
        QCOMPARE(pdfPageSize(path).toSize(), QSize(595, 842));
    }

    void aSeedThatIsNoNumberIsRefused()
    {
        PaperWindow f;
        addPaperQuestions(*f.store, addCategory(*f.store, QStringLiteral("Paper")), 2);
        f.open();
        f.showPage(1);
        f.choose("optSelect");
        // With the questions properly chosen the panel has nothing to object to, so the seed alone
        // stops Create.
        f.pick("cboSelectCategory", QStringLiteral("Paper"));
        f.showPage(2);
        // All digits, yet above 18446744073709551615, the largest value a quint64 holds.
        f.setSeed(QStringLiteral("99999999999999999999"));
        f.showPage(0);
        f.click("cmdCreate");
        QCOMPARE(f.t.prompt.shown.size(), 1);
        QVERIFY(f.t.prompt.shown[0].text.startsWith(QStringLiteral("The seed must be")));
        QCOMPARE(f.tabs()->currentIndex(), 2);
        QVERIFY(f.t.saveAs.filters.isEmpty());
    }

    // No path is scripted for Save As, which stands for a cancel. The single filter shows that it
    // was asked; after that there must be neither a record nor a PDF, and the window stays open.
    void cancellingSaveAsWritesNothing()
    {
        PaperWindow f;
        addPaperQuestions(*f.store, addCategory(*f.store, QStringLiteral("Paper")), 2);
        f.open();
        f.showPage(1);
        f.choose("optSelect");
        f.pick("cboSelectCategory", QStringLiteral("Paper"));
        f.click("cmdCreate");
        QCOMPARE(f.t.saveAs.filters.size(), 1);
        QVERIFY(f.w->isVisible());
        QVERIFY(ExamRecordRepository(*f.store).ids().isEmpty());
        QCOMPARE(QDir(f.t.folder.path()).entryList({QStringLiteral("*.pdf")}).size(), 0);
    }
};

QTEST_MAIN(TestPaperWindow)
#include "tst_paper_window.moc"
