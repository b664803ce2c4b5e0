#pragma once

// The exam generator wizard on a test bank, driven through its controls as the author uses it:
// the tab bar, the option buttons, the boxes and the lists, found by their object names.

#include "bank.h"
#include "core/exam/exam_choice.h"
#include "scripted_platform.h"
#include "window_driver.h"
#include "windows/web/frmExamlet.h"

#include <QHash>
#include <memory>

namespace examora::test
{

// A bank entry: a category and its questions, in the order of their MODIFIED stamps.
struct BankCategory {
    QString name;
    QList<QVariantMap> questions;
};

class WizardDriver : public WindowDriver
{
public:
    // Writes the bank (with `engineText` as the server engine) into the scripted services'
    // folder and opens the wizard on it.
    explicit WizardDriver(const QList<BankCategory>& bank,
                          const QString& engineText = QStringLiteral("' engine\r\n"))
    {
        makeDataFile(t.folder.path(), engineText);
        db = openBank(t.folder.path());
        int stamp = 0;
        for (const BankCategory& category : bank) {
            const int key = addCategory(*db, category.name);
            for (QVariantMap row : category.questions) {
                row["MODIFIED"] =
                    QStringLiteral("2026-01-01 10:00:%1.000").arg(++stamp, 2, 10, QLatin1Char('0'));
                addQuestion(*db, key, row);
            }
        }
        open(t.platform);
    }

    // Opens a fresh wizard (on other services, for a test that watches them).
    void open(Platform& platform)
    {
        w = std::make_unique<FrmExamlet>(platform, *db);
        showActive(w.get());
    }

    // Moves the number of questions with the arrow keys to `value`.
    void setNumber(int value) const
    {
        showPageOf("scrNumber");
        QWidget* bar = find("scrNumber");
        bar->setFocus();
        const auto current = [bar] { return bar->property("value").toInt(); };
        for (int i = 0; i < 200 && current() != value; ++i)
            QTest::keyClick(bar, current() < value ? Qt::Key_Right : Qt::Key_Left);
        QCOMPARE(current(), value);
    }

    // Runs the author's steps, in order:
    //   client, server        choose the kind
    //   mail, unmail          tick or clear "forwarded to you by email"
    //   password=, email=, host=, title=, instructions=   type into the box
    //   random, selected      choose the option of the Questions page
    //   random=Cat, selected=Cat                          choose it and pick the category
    //   number=N              move the number of questions
    //   emptied               every question is deleted from the store, then "All Available
    //                         Categories" is picked again: nothing is left to draw
    void perform(const QStringList& steps) const
    {
        static const QHash<QString, const char*> boxes = {{"password", "txtPassword"},
                                                          {"email", "txtEmail"},
                                                          {"host", "txtServer"},
                                                          {"title", "txtTitle"},
                                                          {"instructions", "txtInstructions"}};
        for (const QString& step : steps) {
            const QString what = step.section(u'=', 0, 0);
            const QString value = step.section(u'=', 1);
            if (what == "client" || what == "server") {
                click(what == "client" ? "optClient" : "optServer");
            } else if (what == "mail" || what == "unmail") {
                click("chkEmail");
            } else if (boxes.contains(what)) {
                type(boxes.value(what), value);
            } else if (what == "random" || what == "selected") {
                click(what == "random" ? "optRandom" : "optSelect");
                if (step.contains(u'='))
                    pick(what == "random" ? "cboRandom" : "cboSelectCategory", value);
            } else if (what == "number") {
                setNumber(value.toInt());
            } else if (what == "emptied") {
                db->execute(QStringLiteral("DELETE FROM QUESTIONS"));
                pick("cboRandom", kAllCategories);
            } else {
                QFAIL(qPrintable("unknown step " + step));
            }
            if (QTest::currentTestFailed())
                return;
        }
    }

    TestPlatform t;
    std::unique_ptr<Database> db;
    std::unique_ptr<FrmExamlet> w;
};

} // namespace examora::test
