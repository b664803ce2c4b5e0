// The page-to-VBScript converter of the engine tests: it must run a page as ASP would.

#include "asp_to_vbs.h"

#include <QtTest>

using namespace examora::test;

// Compares the whole VBScript output byte for byte, so the CR LF that follows each converted piece
// counts too.
class TestAspToVbs : public QObject
{
    Q_OBJECT

private slots:
    void converts_data();
    void converts();
};

void TestAspToVbs::converts_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("vbs");

    QTest::newRow("text lines") << QByteArray("a \"b\"\r\nc\nd")
                                << QByteArray("Response.Write \"a \"\"b\"\"\" & vbCrLf\r\n"
                                              "Response.Write \"c\" & vbLf\r\n"
                                              "Response.Write \"d\"\r\n");
    QTest::newRow("directive and BOM go") << QByteArray("\xEF\xBB\xBF<%@ Language=VBScript%>x")
                                          << QByteArray("Response.Write \"x\"\r\n");
    // The line break after the directive is page text, hence the write of an empty string with
    // vbCrLf before the block.
    QTest::newRow("directive with a code page goes")
        << QByteArray("\xEF\xBB\xBF<%@ Language=VBScript CODEPAGE=65001%>\r\n<%\r\nx = 1")
        << QByteArray("Response.Write \"\" & vbCrLf\r\n\r\nx = 1\r\n");
    QTest::newRow("code block kept")
        << QByteArray("<%\r\nx = 1\r\n%>") << QByteArray("\r\nx = 1\r\n\r\n");
    // The brackets keep the expression whole: & binds tighter than a comparison in VBScript, so
    // without them "" & a = b would compare instead of writing the result.
    QTest::newRow("expression") << QByteArray("<p><%= a & b %></p>")
                                << QByteArray("Response.Write \"<p>\"\r\n"
                                              "Response.Write \"\" & (a & b)\r\n"
                                              "Response.Write \"</p>\"\r\n");
    // The code stops at s = " and the rest, a quote and a second %>, is written as text with its
    // quote doubled.
    QTest::newRow("block ends inside a string")
        << QByteArray("<% s = \"%>\" %>")
        << QByteArray(" s = \"\r\nResponse.Write \"\"\" %>\"\r\n");
    QTest::newRow("open block runs to the end")
        << QByteArray("<%\r\ny = 2") << QByteArray("\r\ny = 2\r\n");
    QTest::newRow("UTF-8 passes") << QByteArray("\xC3\xBC")
                                  << QByteArray("Response.Write \"\xC3\xBC\"\r\n");
}

void TestAspToVbs::converts()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, vbs);
    QCOMPARE(aspToVbs(page), vbs);
}

// The converter needs only bytes, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestAspToVbs)
#include "tst_asp_to_vbs.moc"
