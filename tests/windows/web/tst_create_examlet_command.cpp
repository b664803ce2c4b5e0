// Create Examlet on the main window: it opens the exam generator wizard modally, stays disabled
// while the wizard is open, and every opening starts afresh.

#include "bank.h"
#include "modal.h"
#include "scripted_platform.h"

#include "widgets/spell_text.h"
#include "windows/categories/frmMain.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

using namespace examora;
using namespace examora::test;

class CreateExamletCommand : public QObject
{
    Q_OBJECT
private slots:
    void opensTheWizardAfreshAndIsDisabledWhileItIsOpen();
};

namespace
{

// What the main window and the wizard looked like while the wizard was open.
struct Opening {
    QString name;
    QString caption;
    bool modal = false;
    bool buttonEnabled = true;
    int page = -1;
    QString title;
    bool kindChosen = true;
};

} // namespace

void CreateExamletCommand::opensTheWizardAfreshAndIsDisabledWhileItIsOpen()
{
    TestPlatform tp;
    makeDataFile(tp.folder.path());
    {
        auto db = openBank(tp.folder.path());
        const int key = addCategory(*db, "Algebra");
        addQuestion(*db, key, questionRow("2 + 2 = ?"));
    }
    FrmMain main(tp.platform);
    main.Form_Load();
    main.show();
    auto* cmdExamlet = main.findChild<QPushButton*>("cmdExamlet");
    QVERIFY(cmdExamlet->isEnabled());

    // `leave` closes the wizard after its state has been read.
    const auto open = [&](const std::function<void(QWidget*)>& leave) {
        Opening seen;
        whenModal([&](QWidget* wizard) {
            seen.name = wizard->objectName();
            seen.caption = wizard->windowTitle();
            seen.modal = wizard->isModal();
            seen.buttonEnabled = cmdExamlet->isEnabled();
            seen.page = wizard->findChild<QTabWidget*>("SSTab1")->currentIndex();
            seen.title = wizard->findChild<SpellText*>("txtTitle")->text();
            seen.kindChosen = wizard->findChild<QRadioButton*>("optClient")->isChecked() ||
                              wizard->findChild<QRadioButton*>("optServer")->isChecked();
            leave(wizard);
        });
        QTest::mouseClick(cmdExamlet, Qt::LeftButton);
        return seen;
    };

    // The first opening is left with a kind, a title and another page in front, then cancelled.
    const Opening first = open([](QWidget* wizard) {
        auto* client = wizard->findChild<QRadioButton*>("optClient");
        QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(6, client->height() / 2));
        auto* tabs = wizard->findChild<QTabWidget*>("SSTab1");
        tabs->setCurrentIndex(1);
        auto* title = wizard->findChild<SpellText*>("txtTitle");
        title->setFocus();
        QTest::keyClicks(title, "Left behind");
        QTest::mouseClick(wizard->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    });
    QCOMPARE(first.name, QString("frmExamlet"));
    QCOMPARE(first.caption, QString("Examora Exam Generator"));
    QVERIFY(first.modal);
    QVERIFY(!first.buttonEnabled);
    QVERIFY(cmdExamlet->isEnabled());
    QVERIFY(!QApplication::activeModalWidget());

    // The second starts from the opening state again and ends with Create.
    const Opening second = open([](QWidget* wizard) {
        QTest::mouseClick(wizard->findChild<QPushButton*>("cmdCreate"), Qt::LeftButton);
        QTest::mouseClick(wizard->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    });
    QCOMPARE(second.page, 0);
    QCOMPARE(second.title, QString());
    QVERIFY(!second.kindChosen);
    QVERIFY(!second.buttonEnabled);
    // Create with nothing chosen was refused with its box; Cancel closed the wizard.
    QCOMPARE(tp.prompt.shown.size(), 1);
    QVERIFY(cmdExamlet->isEnabled());
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(CreateExamletCommand)
#include "tst_create_examlet_command.moc"
