// What the desktop gets for an address handed to the default handler.

#include "platform/desktop_address_opener.h"

#include <QTest>

using namespace examora;

class DesktopAddressOpenerTest : public QObject
{
    Q_OBJECT

private slots:
    void fileAddressNamesItsPathLiterally_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/home/teacher/quiz.htm";
        // Under plain URL parsing, '#' would start a fragment and the path would end at "Quiz ".
        QTest::newRow("blank and hash") << "/home/teacher/Quiz #3.htm";
        // Likewise '?' would start a query, and "% s" is no valid percent escape.
        QTest::newRow("percent and question mark") << "/tmp/100% sure?.htm";
        QTest::newRow("non-ASCII") << "/tmp/Prüfung Ω.htm";
    }

    void fileAddressNamesItsPathLiterally()
    {
        QFETCH(QString, path);
        const QUrl url = DesktopAddressOpener::urlOf("file://" + path);
        QVERIFY(url.isLocalFile());
        QCOMPARE(url.toLocalFile(), path);
    }

    void webAddressIsKept()
    {
        const QUrl url = DesktopAddressOpener::urlOf("https://example.org/help/index.htm");
        QCOMPARE(url.toString(), QStringLiteral("https://example.org/help/index.htm"));
    }
};

QTEST_GUILESS_MAIN(DesktopAddressOpenerTest)
#include "tst_desktop_address_opener.moc"
