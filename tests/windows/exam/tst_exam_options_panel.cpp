// The exam options panel on a tab page of its own, driven as the author uses it: the lists it
// offers, the number of questions, what it hands to the selection, and its four checks.
#include "bank.h"
#include "core/error.h"
#include "core/exam/exam_choice.h"
#include "core/version.h"
#include "scripted_platform.h"
#include "windows/exam/exam_options_panel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace examora;
using namespace examora::test;

// Fills a real data file with small banks of questions, puts the exam options panel on a tab page
// over it, and works it with mouse clicks and key presses. Host carries the store, the scripted
// services and the window; the tests read the panel back through its controls, its choice() and
// its check() results. A bank must be filled before an option is clicked, because that click fills
// the category list from the store. The declaration below lets PanelCheck lists serve as columns
// of test data.
Q_DECLARE_METATYPE(examora::PanelCheck)

namespace
{

const QString kNoCategory =
    QStringLiteral("Examora requires you to select a category of questions for this examination.");
const QString kNoOption = QStringLiteral("Examora requires that you select either random or "
                                         "preselected questions for this examination.");
const QString kNoNumber = QStringLiteral("You must select the number of questions for this exam.");

// failing() reports in this order, so an expected list of several checks would have to follow it.
const PanelCheck kAllChecks[] = {PanelCheck::SelectedCategory, PanelCheck::RandomCategory,
                                 PanelCheck::OptionChosen, PanelCheck::Number};

// A bank described as "Name=questions" or "Name=questions/marked".
void fillBank(Database& db, const QStringList& bank)
{
    Database::Transaction tx(db);
    for (const QString& entry : bank) {
        // Splitting at the last equals sign leaves the name free to contain one. "Algebra=2/1"
        // gives the name Algebra and the counts 2 and 1: two questions, the first of them marked.
        // Without a slash, none is marked.
        const qsizetype eq = entry.lastIndexOf(u'=');
        const QStringList counts = entry.mid(eq + 1).split(u'/');
        const int total = counts[0].toInt();
        const int marked = counts.size() > 1 ? counts[1].toInt() : 0;
        // Each entry adds a category of its own, even when the name differs from an earlier one
        // only in case, and "Empty=0" adds one that holds no questions.
        const int key = addCategory(db, entry.left(eq));
        for (int i = 0; i < total; ++i) {
            QVariantMap row = questionRow(QStringLiteral("%1 %2").arg(entry.left(eq)).arg(i));
            row["INCLUDE"] = i < marked ? 1 : 0;
            addQuestion(db, key, row);
        }
    }
    tx.commit();
}

// Folded and sorted, for lists whose order and spelling of a shared name are the store's.
QStringList folded(QStringList names)
{
    // Case is folded before sorting, so that "Algebra" and "ALGEBRA" land in the same place
    // whichever spelling the store gave.
    for (QString& name : names)
        name = name.toCaseFolded();
    names.sort();
    return names;
}

// A window with a first page of its own and the panel on its Questions page, as the tools
// carry it.
struct Host {
    explicit Host(const QStringList& bank,
                  const ExamOptionsCaptions& captions = ExamOptionsCaptions::printUtility())
    {
        // The data file has to exist before it is opened, and the bank is filled before the panel
        // is made. The window is activated at the end because keyboard focus needs an active
        // window.
        makeDataFile(services.folder.path());
        store = openBank(services.folder.path());
        fillBank(*store, bank);
        firstPage = new QWidget;
        firstBox = new QLineEdit(firstPage);
        tabs.addTab(firstPage, "Headings  ");
        panel = new ExamOptionsPanel(services.platform, *store, captions);
        tabs.addTab(panel, "Questions  ");
        tabs.show();
        tabs.activateWindow();
    }

    template <typename Control> Control* find(const char* name) const
    {
        // A missing control aborts the whole run with its name, so callers use the result without
        // a null check.
        auto* control = panel->findChild<Control*>(QString::fromLatin1(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }

    // Clicks an option button on its round mark, as the author does.
    void click(const char* option) const
    {
        auto* button = find<QRadioButton>(option);
        // The click goes near the left edge at half height, since a button stretched wider than
        // its caption may not react to a click at its centre.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    // Opens a list, moves to the entry with the arrow keys and takes it with Enter: one pick.
    void pick(const char* listName, const QString& entry) const
    {
        auto* list = find<QComboBox>(listName);
        // The match ignores case, so a test can ask for "aLGEBRA" without knowing which spelling
        // the list shows. QVERIFY2 names the entry if it is not there.
        const int row = list->findText(entry, Qt::MatchFixedString);
        QVERIFY2(row >= 0, qPrintable(entry));
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        QTest::keyClick(view, Qt::Key_Home);
        // Home put the view on row 0, so row 2 takes two presses of Down. The count bounds the
        // loop if a key press does not move the view; the comparison after it then fails instead
        // of the loop running on.
        for (int i = 0; i < row && view->currentIndex().row() < row; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex().row(), row);
        // Enter takes the entry as a user would, which counts as a pick even when that entry was
        // already current; categoryEmptiedUnderThePanel picks the same one twice. The popup may
        // close a little later, hence the wait.
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(list->currentIndex(), row);
    }

    QStringList entries(const char* listName) const
    {
        auto* list = find<QComboBox>(listName);
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }

    // The checks that fail in the panel's present state.
    QList<PanelCheck> failing() const
    {
        QList<PanelCheck> checks;
        for (PanelCheck c : kAllChecks)
            if (panel->check(c))
                checks << c;
        return checks;
    }

    // Members are destroyed in reverse order: the tabs go first and take the pages added to them
    // along, then the store, then the services with the folder. The panel refers to the store and
    // the platform, so keep these two declared above the tabs.
    TestPlatform services;
    std::unique_ptr<Database> store;
    QTabWidget tabs;
    QWidget* firstPage;
    QLineEdit* firstBox;
    ExamOptionsPanel* panel;
};

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data supplies.
// Each run builds a new Host with its own store, so deleting rows or closing the store in one run
// does not reach the next.
class TestExamOptionsPanel : public QObject
{
    Q_OBJECT

private slots:
    void opensWithNothingChosen_data()
    {
        QTest::addColumn<bool>("wizard");
        QTest::addColumn<QString>("randomCaption");
        QTest::addColumn<QString>("selectedCaption");
        QTest::newRow("print utility") << false << "Select questions at random from the database."
                                       << "Use the questions I have selected";
        QTest::newRow("exam wizard") << true << "Choose questions randomly from the database"
                                     << "Only choose those questions that I have selected.";
    }
    void opensWithNothingChosen()
    {
        QFETCH(bool, wizard);
        QFETCH(QString, randomCaption);
        QFETCH(QString, selectedCaption);
        Host host({"Algebra=3/1"},
                  wizard ? ExamOptionsCaptions::examWizard() : ExamOptionsCaptions::printUtility());
        QCOMPARE(host.find<QRadioButton>("optRandom")->text(), randomCaption);
        QCOMPARE(host.find<QRadioButton>("optSelect")->text(), selectedCaption);
        QCOMPARE(host.find<QLabel>("lblRandom")->text(),
                 QString("Select a category and number of items."));
        QCOMPARE(host.find<QLabel>("lblselect")->text(),
                 QString("Select a category for this quiz."));
        QCOMPARE(host.find<QCheckBox>("chkRandom")->text(),
                 QString("Randomize the question order?"));

        for (const char* option : {"optRandom", "optSelect"})
            QVERIFY(!host.find<QRadioButton>(option)->isChecked());
        for (const char* off :
             {"lblRandom", "cboRandom", "scrNumber", "lblselect", "cboSelectCategory", "chkRandom"})
            QVERIFY2(!host.find<QWidget>(off)->isEnabled(), off);
        for (const char* list : {"cboRandom", "cboSelectCategory"}) {
            QCOMPARE(host.find<QComboBox>(list)->count(), 0);
            QVERIFY(!host.find<QComboBox>(list)->isEditable());
        }
        QVERIFY(!host.find<QCheckBox>("chkRandom")->isChecked());
        QCOMPARE(host.find<QLabel>("lblNumber")->text(), QString());
        auto* number = host.find<QScrollBar>("scrNumber");
        QCOMPARE(number->orientation(), Qt::Horizontal);
        QCOMPARE(number->minimum(), 0);
        // A Qt scroll bar starts with a maximum of 99 and a page step of 10, so this range and the
        // page step below are set by the panel. They hold until a pick sets a range that fits the
        // category.
        QCOMPARE(number->maximum(), 32767);
        QCOMPARE(number->value(), 0);
        QCOMPARE(number->singleStep(), 1);
        QCOMPARE(number->pageStep(), 1);
        // The first three fields belong to the Random side (chosen, category, number of
        // questions), the last three to the Selected side.
        QCOMPARE(host.panel->choice(), (ExamChoice{false, "", 0, false, "", false}));
    }

    void offersTheCategoriesThatHoldQuestions_data()
    {
        QTest::addColumn<QStringList>("bank");
        QTest::addColumn<QStringList>("randomList");   // after choosing Random
        QTest::addColumn<bool>("numberEnabled");       // the scroll bar then
        QTest::addColumn<QStringList>("selectedList"); // after choosing Selected
        const QString all = kAllCategories;
        // A category without questions is not offered, and with no questions in the store even
        // "All Available Categories" is left out and the scroll bar stays off.
        QTest::newRow("empty store")
            << QStringList{"Empty=0"} << QStringList{} << false << QStringList{};
        // With questions but none marked, the Selected list still offers "All Available
        // Categories", and nothing else.
        QTest::newRow("questions, none marked")
            << QStringList{"Algebra=3", "Geometry=1"} << QStringList{all, "Algebra", "Geometry"}
            << true << QStringList{all};
        // Geometry has questions but none marked, so it is in the Random list only; Empty is in
        // neither.
        QTest::newRow("some marked, one without questions")
            << QStringList{"Algebra=2/1", "Geometry=3", "History=1/1", "Empty=0"}
            << QStringList{all, "Algebra", "Geometry", "History"} << true
            << QStringList{all, "Algebra", "History"};
        // Two categories whose names differ only in case make one entry. The expected spelling
        // does not matter, as both sides are folded.
        QTest::newRow("two categories of one name")
            << QStringList{"Algebra=2/1", "ALGEBRA=3/1"} << QStringList{all, "algebra"} << true
            << QStringList{all, "algebra"};
    }
    void offersTheCategoriesThatHoldQuestions()
    {
        QFETCH(QStringList, bank);
        QFETCH(QStringList, randomList);
        QFETCH(bool, numberEnabled);
        QFETCH(QStringList, selectedList);
        Host host(bank);

        host.click("optRandom");
        QVERIFY(host.find<QRadioButton>("optRandom")->isChecked());
        const QStringList random = host.entries("cboRandom");
        QCOMPARE(random.size(), randomList.size());
        // The leading entry is compared on its own because folded() sorts the lists and loses
        // their order.
        if (!random.isEmpty())
            QCOMPARE(random.first(), randomList.first()); // "All Available Categories" leads
        QCOMPARE(folded(random), folded(randomList));
        // Filling the list picks nothing: the author has to choose a category, even if there is
        // only one.
        QCOMPARE(host.find<QComboBox>("cboRandom")->currentIndex(), -1);
        QVERIFY(host.find<QComboBox>("cboRandom")->isEnabled());
        QVERIFY(host.find<QLabel>("lblRandom")->isEnabled());
        QCOMPARE(host.find<QScrollBar>("scrNumber")->isEnabled(), numberEnabled);
        QCOMPARE(host.entries("cboSelectCategory"), QStringList());

        host.click("optSelect");
        QVERIFY(!host.find<QRadioButton>("optRandom")->isChecked());
        const QStringList selected = host.entries("cboSelectCategory");
        QCOMPARE(selected.size(), selectedList.size());
        if (!selected.isEmpty())
            QCOMPARE(selected.first(), selectedList.first());
        QCOMPARE(folded(selected), folded(selectedList));
        QCOMPARE(host.find<QComboBox>("cboSelectCategory")->currentIndex(), -1);
        // Choosing one option empties the other's list, so no more than one of the two lists is
        // filled at a time.
        QCOMPARE(host.entries("cboRandom"), QStringList());
        for (const char* on : {"cboSelectCategory", "lblselect", "chkRandom"})
            QVERIFY2(host.find<QWidget>(on)->isEnabled(), on);
        for (const char* off : {"cboRandom", "lblRandom", "scrNumber"})
            QVERIFY2(!host.find<QWidget>(off)->isEnabled(), off);
    }

    // The maximum is the category's count, at most 100. The starting number is half of that
    // maximum, with an exact half rounded to the even neighbour and never below 1: 3 gives 1.5 and
    // so 2, 5 gives 2.5 and so 2, 7 gives 3.5 and so 4, and 1 gives 0.5, raised to 1.
    void numberOfQuestions_data()
    {
        QTest::addColumn<QStringList>("bank");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("most");
        QTest::addColumn<int>("number");
        QTest::newRow("one question") << QStringList{"Solo=1"} << "Solo" << 1 << 1;
        QTest::newRow("two") << QStringList{"Pair=2"} << "Pair" << 2 << 1;
        QTest::newRow("three") << QStringList{"Three=3"} << "Three" << 3 << 2;
        QTest::newRow("four") << QStringList{"Four=4"} << "Four" << 4 << 2;
        QTest::newRow("five") << QStringList{"Five=5"} << "Five" << 5 << 2;
        QTest::newRow("seven") << QStringList{"Seven=7", "Other=3"} << "Seven" << 7 << 4;
        // The cap comes before the halving: 250 questions are cut to 100 and start at 50, not at
        // 125.
        QTest::newRow("250 in all, at most 100")
            << QStringList{"Big=200", "Small=50"} << kAllCategories << 100 << 50;
        // The counts of both spellings add up, 3 + 4 = 7, and the category is asked for in a third
        // spelling.
        QTest::newRow("two categories of one name counted together")
            << QStringList{"Algebra=3", "ALGEBRA=4", "Geometry=2"} << "aLGEBRA" << 7 << 4;
        // Quote characters in the name must neither break the count nor change which category it
        // finds.
        QTest::newRow("apostrophe and quotes")
            << QStringList{"O'Brien's \"best\"=5", "Other=4"} << "O'Brien's \"best\"" << 5 << 2;
    }
    void numberOfQuestions()
    {
        QFETCH(QStringList, bank);
        QFETCH(QString, category);
        QFETCH(int, most);
        QFETCH(int, number);
        Host host(bank);
        host.click("optRandom");
        QCOMPARE(host.find<QLabel>("lblNumber")->text(), QString());
        host.pick("cboRandom", category);
        auto* scroll = host.find<QScrollBar>("scrNumber");
        QVERIFY(scroll->isEnabled());
        QCOMPARE(scroll->minimum(), 1);
        QCOMPARE(scroll->maximum(), most);
        QCOMPARE(scroll->value(), number);
        QCOMPARE(host.find<QLabel>("lblNumber")->text(), QString("%1 Questions").arg(number));
        // The choice carries the name as the list spells it, not as the test asked for it, so the
        // expected value is read from the box.
        const QString picked = host.find<QComboBox>("cboRandom")->currentText();
        QCOMPARE(picked.toCaseFolded(), category.toCaseFolded());
        QCOMPARE(host.panel->choice(), (ExamChoice{true, picked, number, false, "", false}));
        QCOMPARE(host.failing(), QList<PanelCheck>());
    }

    void labelFollowsTheScrollBar()
    {
        Host host({"Seven=7"});
        host.click("optRandom");
        host.pick("cboRandom", "Seven");
        auto* scroll = host.find<QScrollBar>("scrNumber");
        // Seven questions start at 4, so one step to the right makes 5; End and Home then go to
        // the limits 7 and 1. The label says "1 Questions", with no singular form.
        QTest::keyClick(scroll, Qt::Key_Right);
        QCOMPARE(scroll->value(), 5);
        QCOMPARE(host.find<QLabel>("lblNumber")->text(), QString("5 Questions"));
        QTest::keyClick(scroll, Qt::Key_End);
        QCOMPARE(host.find<QLabel>("lblNumber")->text(), QString("7 Questions"));
        QTest::keyClick(scroll, Qt::Key_Home);
        QCOMPARE(host.find<QLabel>("lblNumber")->text(), QString("1 Questions"));
        QCOMPARE(host.panel->choice().questionCount, 1);
    }

    void randomSelectedRandomListsEachCategoryOnce()
    {
        Host host({"Algebra=7/2", "Geometry=3"});
        host.click("optRandom");
        // A second fill would show as doubled entries in the comparison below.
        host.click("optRandom"); // on already: nothing happens
        QCOMPARE(host.entries("cboRandom"), (QStringList{kAllCategories, "Algebra", "Geometry"}));
        host.pick("cboRandom", "Algebra");
        QCOMPARE(host.find<QLabel>("lblNumber")->text(), QString("4 Questions"));

        host.click("optSelect");
        QCOMPARE(host.find<QLabel>("lblNumber")->text(), QString());
        host.pick("cboSelectCategory", "Algebra");
        QTest::mouseClick(host.find<QCheckBox>("chkRandom"), Qt::LeftButton, {},
                          QPoint(6, host.find<QCheckBox>("chkRandom")->height() / 2));
        // Leaving Random clears its category and the label, but the number 4 from the earlier pick
        // stays in the choice.
        QCOMPARE(host.panel->choice(), (ExamChoice{false, "", 4, true, "Algebra", true}));

        host.click("optRandom");
        // Coming back fills the list afresh with nothing picked, and the Selected side loses its
        // entries and its tick.
        QCOMPARE(host.entries("cboRandom"), (QStringList{kAllCategories, "Algebra", "Geometry"}));
        QCOMPARE(host.find<QComboBox>("cboRandom")->currentText(), QString());
        QCOMPARE(host.find<QLabel>("lblNumber")->text(), QString());
        QCOMPARE(host.entries("cboSelectCategory"), QStringList());
        auto* shuffle = host.find<QCheckBox>("chkRandom");
        QVERIFY(!shuffle->isChecked());
        QVERIFY(!shuffle->isEnabled());
        // The number of the earlier pick stays, but a category must be picked again.
        QCOMPARE(host.failing(), QList<PanelCheck>{PanelCheck::RandomCategory});

        host.click("optSelect");
        QCOMPARE(host.entries("cboSelectCategory"), (QStringList{kAllCategories, "Algebra"}));
        host.click("optRandom");
        host.pick("cboRandom", "Geometry");
        // Geometry holds 3 questions, so the number starts at 2 in place of the 4 left by Algebra.
        QCOMPARE(host.find<QLabel>("lblNumber")->text(), QString("2 Questions"));
        QCOMPARE(host.entries("cboRandom"), (QStringList{kAllCategories, "Algebra", "Geometry"}));
    }

    void categoryEmptiedUnderThePanel()
    {
        Host host({"Algebra=7", "Geometry=3"});
        host.click("optRandom");
        host.pick("cboRandom", "Algebra");
        // The row goes from the store behind the panel's back. The list was filled earlier and
        // still shows Algebra, so it can be picked again, and that pick must count anew instead of
        // reusing the 7.
        host.store->execute("DELETE FROM CATEGORIES WHERE CATEGORY = 'Algebra'");
        host.pick("cboRandom", "Algebra");
        auto* scroll = host.find<QScrollBar>("scrNumber");
        QCOMPARE(scroll->value(), 0);
        // A count of 0 takes the minimum down from 1 to 0 as well; with a minimum of 1 the bar
        // could not show 0.
        QCOMPARE(scroll->minimum(), 0);
        QVERIFY(!scroll->isEnabled());
        QCOMPARE(host.find<QLabel>("lblNumber")->text(), QString("0 Questions"));
        QCOMPARE(host.failing(), QList<PanelCheck>{PanelCheck::Number});
        // Finding no questions is not an error: no message appears until the number check is
        // shown.
        QVERIFY(host.services.prompt.shown.isEmpty());

        // Another pick that finds questions brings the number back.
        host.pick("cboRandom", "Geometry");
        QVERIFY(scroll->isEnabled());
        QCOMPARE(scroll->minimum(), 1);
        QCOMPARE(scroll->maximum(), 3);
        QCOMPARE(scroll->value(), 2);
    }

    void eachCheckFailingAlone_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<PanelCheck>>("failing");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("focus"); // empty: the focus stays where it was
        // Icons are kept as plain int, a type that test data can hold without a declaration of its
        // own.
        const int info = int(MessageIcon::Information);
        QTest::newRow("option chosen")
            << QStringList{} << QList{PanelCheck::OptionChosen} << kNoOption << info << "";
        QTest::newRow("selected category")
            << QStringList{"click optSelect"} << QList{PanelCheck::SelectedCategory} << kNoCategory
            << info << "cboSelectCategory";
        // The detour through Selected drops the picked category but keeps the number, 2 for
        // Algebra's 4 questions. The number check therefore passes and the category is all that is
        // missing.
        QTest::newRow("random category")
            << QStringList{"click optRandom", "pick cboRandom Algebra", "click optSelect",
                           "click optRandom"}
            << QList{PanelCheck::RandomCategory} << kNoCategory << info << "cboRandom";
        // The questions are deleted after the list was filled, so Algebra can still be picked and
        // gives 0. Emptied before the click, it would not be offered.
        QTest::newRow("number") << QStringList{"click optRandom", "empty Algebra",
                                               "pick cboRandom Algebra"}
                                << QList{PanelCheck::Number} << kNoNumber << int(MessageIcon::None)
                                << "";
        QTest::newRow("none: random") << QStringList{"click optRandom", "pick cboRandom Algebra"}
                                      << QList<PanelCheck>{} << "" << 0 << "";
        QTest::newRow("none: selected")
            << QStringList{"click optSelect", "pick cboSelectCategory All Available Categories"}
            << QList<PanelCheck>{} << "" << 0 << "";
    }
    void eachCheckFailingAlone()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<PanelCheck>, failing);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, focus);
        Host host({"Algebra=4/1", "Geometry=2"});
        // Focus is compared further down, and only an active window has a focus widget.
        QVERIFY(QTest::qWaitForWindowActive(&host.tabs));
        for (const QString& step : steps) {
            // A step is a verb, a control and the rest. For "pick cboSelectCategory All Available
            // Categories" the rest begins at the third word and keeps its spaces; "empty" takes
            // all after the verb as the category name.
            const QString verb = step.section(u' ', 0, 0);
            const QByteArray control = step.section(u' ', 1, 1).toLatin1();
            if (verb == "click")
                host.click(control.constData());
            else if (verb == "pick")
                host.pick(control.constData(), step.section(u' ', 2));
            else if (verb == "empty")
                host.store->execute("DELETE FROM QUESTIONS WHERE CAT_KEY IN (SELECT KEY FROM "
                                    "CATEGORIES WHERE CATEGORY = ?)",
                                    {step.section(u' ', 1)});
        }
        QCOMPARE(host.failing(), failing);
        if (failing.isEmpty())
            return;

        // The author is on the first page when the command runs.
        host.tabs.setCurrentIndex(0);
        // The focus is parked on the tab bar, outside the panel, so that a check that moves it can
        // be told from one that leaves it alone.
        host.tabs.tabBar()->setFocus();
        QTRY_VERIFY(host.tabs.tabBar()->hasFocus());
        show_check_failure(host.services.prompt, *host.panel->check(failing.first()));

        QCOMPARE(host.services.prompt.shown.size(), 1);
        const ShownMessage& box = host.services.prompt.shown.first();
        QCOMPARE(box.text, message);
        QCOMPARE(box.caption, kProgramTitle);
        QCOMPARE(int(box.icon), icon);
        QCOMPARE(box.buttons, MessageButtons::Ok);
        // The panel's page comes to the front for each of these failures, also for those that
        // leave the focus on the tab bar.
        QCOMPARE(host.tabs.currentWidget(), host.panel);
        QWidget* focused = focus.isEmpty() ? static_cast<QWidget*>(host.tabs.tabBar())
                                           : host.find<QWidget>(focus.toLatin1().constData());
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        // Every entry stays.
        QCOMPARE(host.failing(), failing);
    }

    void storeFailureIsReported_data()
    {
        QTest::addColumn<QStringList>("before"); // steps before the store fails
        QTest::addColumn<QString>("option");     // then this option is chosen, or
        QTest::addColumn<QString>("pick");       // this Random entry picked
        QTest::newRow("choosing Random") << QStringList{} << "optRandom"
                                         << "";
        QTest::newRow("choosing Selected") << QStringList{} << "optSelect"
                                           << "";
        // Random is chosen while the store still works, which fills the list; the failure then
        // strikes the counting after the pick, not the filling.
        QTest::newRow("picking a Random category")
            << QStringList{"optRandom"} << "" << kAllCategories;
    }
    void storeFailureIsReported()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, option);
        QFETCH(QString, pick);
        Host host({"Algebra=4/1"});
        for (const QString& o : before)
            host.click(o.toLatin1().constData());
        const ExamChoice was = host.panel->choice();
        const QStringList randomList = host.entries("cboRandom");
        // With the store closed, the panel's next query fails. The state to compare with was taken
        // just before.
        host.store->close();

        if (!option.isEmpty())
            host.click(option.toLatin1().constData());
        else
            host.pick("cboRandom", pick);

        QCOMPARE(host.services.prompt.shown.size(), 1);
        const ShownMessage& box = host.services.prompt.shown.first();
        // Only the fixed opening and the error number are compared; the wording after them is left
        // open.
        QVERIFY2(box.text.startsWith("A critical error has occurred\r3420 "), qPrintable(box.text));
        QCOMPARE(box.caption, kCriticalCaption);
        QCOMPARE(box.icon, MessageIcon::Critical);
        // Nothing was filled in or counted.
        QCOMPARE(host.entries("cboRandom"), randomList);
        QCOMPARE(host.entries("cboSelectCategory"), QStringList());
        QCOMPARE(host.panel->choice().questionCount, was.questionCount);
        QCOMPARE(host.find<QLabel>("lblNumber")->text(), QString());
    }
};

// Supplies a main() with the QApplication that widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestExamOptionsPanel)
#include "tst_exam_options_panel.moc"
