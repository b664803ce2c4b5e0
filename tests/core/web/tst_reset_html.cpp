// The names the practice quiz page gives the elements of question n.

#include "core/web/reset_html.h"

#include <QTest>
#include <limits>

using namespace examora;

// Each test fills an ElementNames through reset_html and compares its members, as strings, with
// the text expected for that question number.
class ResetHtmlTest : public QObject
{
    Q_OBJECT

private slots:
    // The digits are spelled out as literals, so the expected names do not depend on a number
    // conversion in the test.
    void namesOfQuestion_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("digits");
        QTest::newRow("1") << qint64(1) << "1";
        QTest::newRow("42") << qint64(42) << "42";
        QTest::newRow("100") << qint64(100) << "100";
        QTest::newRow("101 has names of its own") << qint64(101) << "101";
        QTest::newRow("32767") << qint64(32767) << "32767";
        // 40000 is above 32767, the largest signed 16-bit value, so a counter narrowed to that
        // width would yield other digits.
        QTest::newRow("past a 16-bit counter") << qint64(40000) << "40000";
        QTest::newRow("the widest") << std::numeric_limits<qint64>::max() << "9223372036854775807";
    }

    void namesOfQuestion()
    {
        QFETCH(qint64, n);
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
        // choice(i) counts from zero and must agree with the named members: for n = 42, choice(0)
        // is "aa42a" and choice(4) is "aa42e".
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
        // The names for 7 must be set first; otherwise keeping them could not be told from leaving
        // a new object untouched.
        reset_html(names, 0);
        QCOMPARE(names.answer.toString(), QStringLiteral("answer7"));
        QCOMPARE(names.hashM.toString(), QStringLiteral("#m7"));
    }
};

QTEST_GUILESS_MAIN(ResetHtmlTest)
#include "tst_reset_html.moc"
