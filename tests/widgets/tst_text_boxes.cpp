// The text boxes of the record windows: line breaks as CR LF, length limits, nothing lost.
#include "widgets/spell_text.h"

#include <QtTest>

using namespace examora;

class TestTextBoxes : public QObject
{
    Q_OBJECT
private slots:
    void lineBreaksReadAsCrLf_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("reads");
        QTest::newRow("plain") << "one line"
                               << "one line";
        QTest::newRow("crlf") << "one\r\ntwo"
                              << "one\r\ntwo";
        QTest::newRow("lf only") << "one\ntwo"
                                 << "one\r\ntwo";
        QTest::newRow("trailing break") << "one\r\n"
                                        << "one\r\n";
        QTest::newRow("non-breaking space kept") << "a\u00a0b"
                                                 << "a\u00a0b";
        QTest::newRow("non-ascii") << "é ß Ω 中"
                                   << "é ß Ω 中";
    }
    void lineBreaksReadAsCrLf()
    {
        QFETCH(QString, stored);
        QFETCH(QString, reads);
        SpellText box;
        box.setText(stored);
        QCOMPARE(box.text(), reads);
    }

    void typedEnterIsALineBreak()
    {
        SpellText box;
        box.show();
        QTest::keyClicks(&box, "ab");
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClicks(&box, "cd");
        QCOMPARE(box.text(), QString("ab\r\ncd"));
        box.setMultiLine(false);
        box.setText("");
        QTest::keyClicks(&box, "ab");
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.text(), QString("ab"));
    }

    void maximumLengthCountsLineBreaksAsTwo()
    {
        SpellText box;
        box.show();
        box.setMaxLength(6);
        QTest::keyClicks(&box, "ab");
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClicks(&box, "cdefgh");
        QCOMPARE(box.text(), QString("ab\r\ncd"));
        box.setText("");
        box.replaceSelection("0123456789");
        QCOMPARE(box.text(), QString("012345"));
    }

    void selectionReadsAsCrLf()
    {
        SpellText box;
        box.setText("one\r\ntwo");
        box.selectAll();
        QCOMPARE(box.selectedText(), QString("one\r\ntwo"));
    }
};

QTEST_MAIN(TestTextBoxes)
#include "tst_text_boxes.moc"
