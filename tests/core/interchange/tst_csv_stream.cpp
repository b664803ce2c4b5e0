// A CSV file read from the disk piece by piece finds what the same file read whole finds: the
// same rows with the same places, categories and notes, the same count of questions, and the
// same first fault, whose kind decides as it does for the whole text (not UTF-8, then quotes,
// then the header, then the rows in order).
#include "core/error.h"
#include "core/interchange/csv.h"
#include "core/interchange/file_text.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace examora;

namespace
{

// Every item of every piece as one line of text, or only the error that reading threw (an
// import that meets it stores nothing).
QStringList itemsOf(PiecedFile& file)
{
    QStringList out{QStringLiteral("%1 questions").arg(file.questionCount())};
    for (size_t p = 0; p < file.pieceCount(); ++p) {
        try {
            for (const QuizItem& item : file.read(p).items) {
                const ReadQuestion& q = item.question;
                out << QStringList{q.place,
                                   q.name,
                                   q.category,
                                   q.details.title,
                                   q.question ? orEmpty(q.question->question) : "<skipped>",
                                   q.question ? orEmpty(q.question->answer) : QString(),
                                   q.notes.join("; ")}
                           .join(" | ");
            }
        } catch (const Error& e) {
            return {errorText(file.faultOf(e))};
        }
    }
    return out;
}

QStringList whole(const QByteArray& bytes)
{
    try {
        return itemsOf(*readCsv(decodeUtf8(bytes)));
    } catch (const Error& e) {
        return {errorText(e)};
    }
}

QStringList streamed(const QString& path)
{
    try {
        return itemsOf(*readCsvFile(path));
    } catch (const Error& e) {
        return {errorText(e)};
    }
}

const QByteArray kHeader = "CATEGORY,TITLE,QUESTION,ANSWER,RESPONSEA,RESPONSEB,EXTRA\n";

// Rows whose quoted fields hold commas, doubled quotes and line breaks, with blank rows among
// them, so that the pieces are cut inside runs of several lines.
QByteArray manyRows(int count, const char* lineEnd)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        if (i % 9 == 0)
            text += lineEnd;
        if (i % 13 == 0)
            text += QByteArray(",,,") + lineEnd;
        text += "Unit " + QByteArray::number(i / 40) + ",\"Title, " + n + "\",\"Question " + n +
                (i % 3 == 0 ? QByteArray("\non two lines") : QByteArray(" \"\"quoted\"\"")) +
                "\",A,yes,no," + (i % 5 == 0 ? "kept?" : "") + lineEnd;
    }
    return text;
}

} // namespace

class TestCsvStream : public QObject
{
    Q_OBJECT

private slots:
    void sameAsReadWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("one row") << kHeader + "Maths,,What is 2+2?,A,4,3,\n";
        QTest::newRow("no line break at the end") << kHeader + "Maths,,Yes?,B,a,b";
        QTest::newRow("a last row of an empty quoted field") << kHeader + "Maths,,Yes?,B,a,b\n\"\"";
        QTest::newRow("many pieces") << kHeader + manyRows(300, "\n");
        QTest::newRow("many pieces with CR LF")
            << QByteArray(kHeader).replace("\n", "\r\n") + manyRows(150, "\r\n");
        QTest::newRow("lines ended by a lone CR")
            << QByteArray(kHeader).replace("\n", "\r") + manyRows(100, "\r");
        QTest::newRow("byte-order marks and blank lines before the header")
            << "\xEF\xBB\xBF\xEF\xBB\xBF\n \n,,\n" + kHeader + manyRows(70, "\n");
        QTest::newRow("a header after many blank lines")
            << QByteArray(200, '\n') + kHeader + manyRows(70, "\n");
        QTest::newRow("rows of blanks outside ASCII")
            << kHeader + manyRows(70, "\n") + "\xC2\xA0,\xE3\x80\x80\n\"\xC2\xA0\",\n" +
                   "\xC3\xA9,,\n" + manyRows(5, "\n");
        QTest::newRow("not UTF-8 far in, after a quote fault")
            << kHeader + "a,\"b\"c,\n" + manyRows(200, "\n") + "Bad \xC3\x28 row,,\n";
        QTest::newRow("a quote fault far in, after a row too long")
            << kHeader + "a,b,c,d,e,f,g,h\n" + manyRows(200, "\n") + "a,\"b\"c,\n";
        QTest::newRow("a quoted field left open")
            << kHeader + manyRows(100, "\n") + "Unit,\"open,\n" + manyRows(3, "\n");
        QTest::newRow("a row too long in a later piece")
            << kHeader + manyRows(150, "\n") + "a,b,c,d,e,f,g,h\n" + manyRows(10, "\n");
        QTest::newRow("a column named twice")
            << "QUESTION,ANSWER,RESPONSEA,answer\n" + manyRows(100, "\n");
        QTest::newRow("no ANSWER column") << QByteArray("QUESTION,RESPONSEA\nq,a\n");
        QTest::newRow("only blank lines") << QByteArray("\n\n , \n");
        QTest::newRow("empty") << QByteArray();
    }
    void sameAsReadWhole()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("questions.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QCOMPARE(streamed(path), whole(bytes));
    }

    void missingFile()
    {
        QTemporaryDir dir;
        QVERIFY(streamed(dir.filePath("none.csv")).front().startsWith("3024 "));
    }
};

QTEST_GUILESS_MAIN(TestCsvStream)
#include "tst_csv_stream.moc"
