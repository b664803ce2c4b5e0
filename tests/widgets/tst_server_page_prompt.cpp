// The closing step of the server page on the desktop: the server help prompt, shown modally
// until the author switches it off.

#include "modal.h"
#include "server_exam_fixture.h"

#include "widgets/frmHelpServer.h"
#include "widgets/server_page_prompt.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

using namespace examora;
using namespace examora::test;

class TestServerPagePrompt : public QObject
{
    Q_OBJECT

private slots:
    void promptFollowsThePageUntilSwitchedOff();
};

void TestServerPagePrompt::promptFollowsThePageUntilSwitchedOff()
{
    ServerExamFixture f;
    f.addThreeQuestions();

    QString shown;
    whenModal([&](QWidget* w) {
        shown = w->objectName();
        QTest::mouseClick(w->findChild<QCheckBox*>("chkNot"), Qt::LeftButton);
        QTest::mouseClick(w->findChild<QPushButton*>("cmdContinue"), Qt::LeftButton);
    });
    f.t.saveAs.choose(f.pagePath());
    create_asp(f.t.platform, *f.db, fixedOptions(), serverPagePrompt(f.t.platform, nullptr));
    QCOMPARE(shown, QStringLiteral("frmHelpServer"));
    QCOMPARE(f.t.settings.values.value("Server"), QStringLiteral("1"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    // Switched off: the next page comes without it.
    shown.clear();
    whenModal(
        [&](QWidget* w) {
            shown = w->objectName();
            w->close();
        },
        50);
    f.t.saveAs.choose(f.pagePath());
    create_asp(f.t.platform, *f.db, fixedOptions(), serverPagePrompt(f.t.platform, nullptr));
    QTest::qWait(700);
    QVERIFY(shown.isEmpty());
    QVERIFY(QFile::exists(f.pagePath()));
}

QTEST_MAIN(TestServerPagePrompt)
#include "tst_server_page_prompt.moc"
