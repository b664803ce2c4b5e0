#pragma once

// A main window on a test bank, driven through its controls.

#include "bank.h"
#include "scripted_platform.h"
#include "widgets/spell_text.h"
#include "windows/categories/frmMain.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace examora::test
{

struct MainWindowFixture {
    TestPlatform t;
    std::unique_ptr<FrmMain> w;

    // Writes a bank with the given categories (name, title) and opens the window on it.
    explicit MainWindowFixture(const QList<QStringList>& categories = {})
    {
        makeDataFile(t.folder.path());
        auto db = openBank(t.folder.path());
        for (const QStringList& c : categories)
            addCategory(*db, c.value(0), c.value(1), c.value(2), c.value(3));
        db.reset();
        w = std::make_unique<FrmMain>(t.platform);
        w->Form_Load();
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the main window did not become active");
    }

    template <typename T = QWidget> T* find(const char* name) const
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    SpellText* box(const char* name) { return find<SpellText>(name); }
    // Replaces a box's text as a person would: select all, then type.
    void type(const char* name, const QString& text)
    {
        SpellText* b = box(name);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, text);
    }
    QString text(const char* name) { return box(name)->text(); }
    QString entry() { return find<QLabel>("lblEntry")->text(); }
    bool enabled(const char* name) { return find(name)->isEnabled(); }
    bool visible(const char* name) { return find(name)->isVisible(); }
    Database& store() { return *w->store(); }
    QStringList stored(const QString& column)
    {
        return columnOf(store(), "SELECT * FROM CATEGORIES", column);
    }
};

} // namespace examora::test
