// The names the practice quiz page gives the elements of question n.

#include "core/web/reset_html.h"

#include <QTest>

using namespace examora;

class ResetHtmlTest : public QObject
{
    Q_OBJECT

private slots:
    void namesOfQuestion_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("digits");
        QTest::newRow("1") << 1 << "1";
        QTest::newRow("42") << 42 << "42";
        QTest::newRow("100") << 100 << "100";
        QTest::newRow("101 has names of its own") << 101 << "101";
        QTest::newRow("32767") << 32767 << "32767";
    }

    void namesOfQuestion()
    {
        QFETCH(int, n);
        QFETCH(QString, digits);
        ElementNames names;
        reset_html(names, n);
        QCOMPARE(names.answer.toString(), "answer" + digits);
        QCOMPARE(names.aa.toString(), "aa" + digits);
        const QStringList choices{names.aaa.toString(), names.aab.toString(), names.aac.toString(),
                                  names.aad.toString(), names.aae.toString()};
        QCOMPARE(choices,
                 (QStringList{"aa" + digits + "a", "aa" + digits + "b", "aa" + digits + "c",
                              "aa" + digits + "d", "aa" + digits + "e"}));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(names.choice(i).toString(), choices[i]);
        QCOMPARE(names.missed.toString(), digits + ", ");
        QCOMPARE(names.q.toString(), "q" + digits);
        QCOMPARE(names.m.toString(), "m" + digits);
        QCOMPARE(names.hashM.toString(), "#m" + digits);
    }

    void counterBelowOneKeepsTheNames()
    {
        ElementNames names;
        reset_html(names, 7);
        reset_html(names, 0);
        QCOMPARE(names.answer.toString(), QStringLiteral("answer7"));
        QCOMPARE(names.hashM.toString(), QStringLiteral("#m7"));
    }
};

QTEST_GUILESS_MAIN(ResetHtmlTest)
#include "tst_reset_html.moc"
