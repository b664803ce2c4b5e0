#pragma once

// A window under test driven as a person drives it: its controls found by their object names,
// clicked with the mouse, typed into with the keyboard, lists opened and picked from with the
// arrow keys, and the tab page that holds a control brought to the front first.

#include "widgets/spell_text.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace examora::test
{

class WindowDriver
{
public:
    // The window the driver works on; set once the window is made.
    QWidget* window = nullptr;

    // Shows the window and waits until it is the active one.
    void showActive(QWidget* w)
    {
        window = w;
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            qWarning("the window %s did not become active", qPrintable(w->objectName()));
    }

    template <typename T = QWidget> T* find(const char* name) const
    {
        T* c = window->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    SpellText* box(const char* name) const { return find<SpellText>(name); }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    QCheckBox* check(const char* name) const { return find<QCheckBox>(name); }
    QRadioButton* option(const char* name) const { return find<QRadioButton>(name); }
    QAction* action(const char* name) const { return find<QAction>(name); }
    // A control's text: a box's, a label's, a button's.
    QString text(const char* name) const { return find(name)->property("text").toString(); }
    bool enabled(const char* name) const { return find(name)->isEnabled(); }
    bool visible(const char* name) const { return find(name)->isVisible(); }

    // The tab pages, where the window has them (SSTab1), and the page that holds a control.
    QTabWidget* tabs() const { return find<QTabWidget>("SSTab1"); }
    int pageOf(const QWidget* control) const
    {
        auto* pages = window->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        for (int i = 0; pages && i < pages->count(); ++i)
            if (pages->widget(i) == control || pages->widget(i)->isAncestorOf(control))
                return i;
        return -1;
    }
    int pageOf(const char* name) const { return pageOf(find(name)); }
    // Clicks a page's tab.
    void showPage(int index) const
    {
        QTabBar* bar = tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    void showPageOf(const char* name) const
    {
        const int page = pageOf(name);
        if (page >= 0 && tabs()->currentIndex() != page)
            showPage(page);
    }

    // A mouse click: a command button in its middle, a check box or an option button on its
    // mark.
    void click(const char* name) const
    {
        showPageOf(name);
        auto* button = find<QAbstractButton>(name);
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        else
            QTest::mouseClick(button, Qt::LeftButton);
    }
    void trigger(const char* name) const { action(name)->trigger(); }

    // Replaces a box's text by typing: select all, delete, then the keys; "\n" is the Enter key.
    void type(const char* name, const QString& keys) const
    {
        showPageOf(name);
        QWidget* b = find(name);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(b, Qt::Key_Delete);
        const QStringList lines = keys.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(b, Qt::Key_Return);
            QTest::keyClicks(b, lines[i]);
        }
    }
    void type(const char* name, const QStringList& lines) const
    {
        type(name, lines.join(QLatin1Char('\n')));
    }

    // Opens a list, moves to the entry with the arrow keys and takes it with Enter.
    void pick(const char* listName, const QString& entry) const
    {
        showPageOf(listName);
        auto* list = find<QComboBox>(listName);
        const int row = list->findText(entry, Qt::MatchFixedString);
        QVERIFY2(row >= 0, qPrintable(entry));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < row && view->currentIndex().row() < row; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex().row(), row);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(list->currentIndex(), row);
    }
};

} // namespace examora::test
