#pragma once

// The print utility on a test bank, driven through its controls as the author uses it.

#include "bank.h"
#include "scripted_platform.h"
#include "widgets/spell_text.h"
#include "windows/print/frmPrint.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace examora::test
{

// One category's questions, each "MA" with responses A to E and A and C correct, marked for
// exams and stored in the order given.
inline void addMarkedQuestions(Database& db, const QString& category, const QStringList& texts)
{
    const int key = addCategory(db, category);
    Database::Transaction tx(db);
    int n = 0;
    for (const QString& text : texts) {
        QVariantMap row = questionRow(text, QStringLiteral("MA"), QStringLiteral("AC"));
        row["MODIFIED"] =
            QStringLiteral("2026-01-01 00:00:%1.000").arg(n++ % 60, 2, 10, QChar('0'));
        addQuestion(db, key, row);
    }
    tx.commit();
}

struct PrintUtilityFixture {
    TestPlatform t;
    Platform platform;
    std::unique_ptr<Database> store;
    std::unique_ptr<FrmPrint> w;

    // A bank of its own in the test platform's folder; the window prints through `printer`, by
    // default the recording one.
    explicit PrintUtilityFixture(TextPrinter* printer = nullptr)
        : platform{t.prompt,
                   t.saveAs,
                   t.open,
                   t.progress,
                   t.addresses,
                   printer ? *printer : t.printer,
                   t.settings,
                   t.clock,
                   t.random,
                   t.folder.path(),
                   t.platform.helpSite}
    {
        makeDataFile(t.folder.path());
        store = openBank(t.folder.path());
    }

    void open()
    {
        w = std::make_unique<FrmPrint>(platform, *store);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the print utility did not become active");
    }

    template <typename T = QWidget> T* find(const char* name) const
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    QTabWidget* tabs() const { return find<QTabWidget>("SSTab1"); }
    // Brings a page to the front with a click on its tab.
    void showPage(int index) const
    {
        QTabBar* bar = tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    void click(const char* button) const
    {
        QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
    }
    // Types into an empty box; Enter starts a new line where the box takes several.
    void type(const char* box, const QStringList& lines) const
    {
        SpellText* b = find<SpellText>(box);
        b->setFocus();
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(b, Qt::Key_Return);
            QTest::keyClicks(b, lines[i]);
        }
    }
    // Clicks an option button on its round mark.
    void choose(const char* option) const
    {
        auto* button = find<QRadioButton>(option);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // Opens a list, moves to the entry with the arrow keys and takes it with Enter.
    void pick(const char* listName, const QString& entry) const
    {
        auto* list = find<QComboBox>(listName);
        const int row = list->findText(entry, Qt::MatchFixedString);
        QVERIFY2(row >= 0, qPrintable(entry));
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < row && view->currentIndex().row() < row; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(list->currentIndex(), row);
    }
    // The whole path to a printed exam of marked questions: headings, the Questions page, the
    // Selected option and a category, then Print.
    void printMarked(const QString& title, const QStringList& instructions,
                     const QString& category = QStringLiteral("All Available Categories"))
    {
        type("txtTitle", {title});
        type("txtInstructions", instructions);
        showPage(1);
        choose("optSelect");
        pick("cboSelectCategory", category);
        click("cmdCreate");
    }
};

} // namespace examora::test
