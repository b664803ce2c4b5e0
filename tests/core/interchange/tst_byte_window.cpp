// A scan through the byte window sees what it would see in the whole bytes, however the blocks
// fall: marks cut by a block's end are found, released bytes are never needed again, and a lone
// carriage return is told from a line end split between two blocks.
#include "core/interchange/byte_window.h"

#include <QBuffer>
#include <QtTest>

using namespace examora;

class TestByteWindow : public QObject
{
    Q_OBJECT

private slots:
    void sameAsWholeBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loneCr");
        QTest::newRow("marks and lines")
            << QByteArray("<a>x</a>\n<!-- c -->\r\n<![CDATA[ ]] ]]>\n<b/>?>") << false;
        QTest::newRow("a lone carriage return") << QByteArray("one\r\ntwo\rthree\r\n") << true;
        QTest::newRow("a carriage return last") << QByteArray("<x>\r") << true;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void sameAsWholeBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loneCr);
        for (const qint64 block : {1, 2, 3, 5, 64}) {
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            ByteWindow window(buffer, block);
            for (qsizetype i = 0; i <= bytes.size(); ++i) {
                const QByteArrayView rest = QByteArrayView(bytes).sliced(i);
                QCOMPARE(window.has(i), i < bytes.size());
                QCOMPARE(window[i], i < bytes.size() ? bytes[i] : char(0));
                for (const char* mark : {"-->", "]]>", "?>", "\r\n"}) {
                    QCOMPARE(window.startsWith(i, mark), rest.startsWith(mark));
                    QCOMPARE(window.indexOf(QByteArrayView(mark), i), bytes.indexOf(mark, i));
                }
                QCOMPARE(window.indexOf('<', i), bytes.indexOf('<', i));
                qsizetype any = i;
                while (any < bytes.size() && !QByteArrayView("<>?").contains(bytes[any]))
                    ++any;
                QCOMPARE(window.indexOfAny("<>?", i), any < bytes.size() ? any : -1);
                QCOMPARE(window.mid(i, 4), bytes.mid(i, 4));
                const qsizetype to = std::min(bytes.size(), i + 7);
                QCOMPARE(window.lineBreaks(i, to), bytes.mid(i, to - i).count('\n'));
                window.release(i);
            }
            QCOMPARE(window.loneCarriageReturn(), loneCr);
            QVERIFY(!window.failed());
        }
    }
};

QTEST_GUILESS_MAIN(TestByteWindow)
#include "tst_byte_window.moc"
