#pragma once

// A main window on a test bank, driven through its controls.

#include "bank.h"
#include "scripted_platform.h"
#include "window_driver.h"
#include "windows/categories/frmMain.h"

namespace examora::test
{

struct MainWindowFixture : WindowDriver {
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
        showActive(w.get());
    }

    QString entry() { return text("lblEntry"); }
    Database& store() { return *w->store(); }
    QStringList stored(const QString& column)
    {
        return columnOf(store(), "SELECT * FROM CATEGORIES", column);
    }
};

} // namespace examora::test
