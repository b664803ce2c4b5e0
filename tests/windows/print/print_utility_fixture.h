#pragma once

// The print utility on a test bank, driven through its controls as the author uses it.

#include "bank.h"
#include "scripted_platform.h"
#include "window_driver.h"
#include "windows/print/frmPrint.h"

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

struct PrintUtilityFixture : WindowDriver {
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
        showActive(w.get());
    }

    // The whole path to a printed exam of marked questions: headings, the Questions page, the
    // Selected option and a category, then Print.
    void printMarked(const QString& title, const QStringList& instructions,
                     const QString& category = QStringLiteral("All Available Categories"))
    {
        type("txtTitle", title);
        type("txtInstructions", instructions);
        showPage(1);
        click("optSelect");
        pick("cboSelectCategory", category);
        click("cmdCreate");
    }
};

} // namespace examora::test
