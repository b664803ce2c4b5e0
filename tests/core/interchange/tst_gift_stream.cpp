// A GIFT file read from the disk piece by piece finds what the same file read whole finds: the
// same questions in the same pieces, with the same places, categories and notes, and the same
// first fault.
#include "core/error.h"
#include "core/interchange/file_text.h"
#include "core/interchange/gift.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace examora;

namespace
{

// Every item of every piece as one line of text, or the error that reading threw.
QStringList itemsOf(PiecedFile& file)
{
    // The counts open the list, so two readings that cut the file into different pieces differ
    // here even when their items agree.
    QStringList out{QStringLiteral("%1 questions in %2 pieces")
                        .arg(file.questionCount())
                        .arg(file.pieceCount())};
    // Reading happens inside the loop, so a fault in piece 3 still leaves the items of pieces 0 to
    // 2 in the list. The comparison covers what came before a fault as well as the fault itself.
    for (size_t p = 0; p < file.pieceCount(); ++p) {
        try {
            for (const QuizItem& item : file.read(p).items) {
                const ReadQuestion& q = item.question;
                // The piece's number leads each line, so an item that moved to a neighbouring
                // piece shows up. A skipped question has no row to look into, hence the test
                // before each use of it.
                out << QStringList{QString::number(p),
                                   q.place,
                                   q.name,
                                   q.category,
                                   q.question ? orEmpty(q.question->question) : "<skipped>",
                                   q.question ? orEmpty(q.question->answer) : QString(),
                                   q.notes.join("; ")}
                           .join(" | ");
            }
        } catch (const Error& e) {
            out << errorText(file.faultOf(e));
            // Nothing is read past the first fault, which makes its text the last line of the
            // list.
            break;
        }
    }
    return out;
}

QStringList whole(const QByteArray& bytes)
{
    // Decoding and opening can throw before there is a file to walk. Such an error becomes a list
    // of one line, so it can be compared like any other result.
    try {
        return itemsOf(*readGift(decodeUtf8(bytes)));
    } catch (const Error& e) {
        return {errorText(e)};
    }
}

QStringList streamed(const QString& path)
{
    try {
        return itemsOf(*readGiftFile(path));
    } catch (const Error& e) {
        return {errorText(e)};
    }
}

QByteArray manyQuestions(int count, const char* lineEnd)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        // Questions 0, 50, 100 and so on start a new category: 300 questions run through Part 0 to
        // Part 5.
        if (i % 50 == 0)
            text += QByteArray("$CATEGORY: $course$/top/Part ") + QByteArray::number(i / 50) +
                    lineEnd + lineEnd;
        if (i % 7 == 0)
            text += QByteArray("// a comment") + lineEnd;
        // The file gets \{braces\}, which is text, and then a bare { that opens the answers. A
        // question takes five lines with its blank one.
        text += QByteArray("::Q") + QByteArray::number(i) + "::Question " + QByteArray::number(i) +
                " \\{braces\\} {" + lineEnd + "  =right" + lineEnd + "  ~wrong" + lineEnd + "}" +
                lineEnd + lineEnd;
    }
    return text;
}

} // namespace

class TestGiftStream : public QObject
{
    Q_OBJECT

private slots:
    void sameAsReadWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("one question") << QByteArray("What is 2+2? {=4 ~3}\n");
        QTest::newRow("no line break at the end") << QByteArray("::A::Yes? {T}\n\nNo? {F}");
        QTest::newRow("byte-order mark and CR LF")
            << QByteArray("\xEF\xBB\xBF"
                          "$CATEGORY: $course$/top/Maths\r\n\r\nOne? {T}\r\n\r\n\r\nTwo? {F}\r\n");
        QTest::newRow("many pieces, categories and comments") << manyQuestions(300, "\n");
        QTest::newRow("many pieces with CR LF") << manyQuestions(130, "\r\n");
        // C3 opens a two-byte sequence, and 28 is a plain bracket that cannot complete it.
        QTest::newRow("not UTF-8 far in")
            << (manyQuestions(200, "\n") + "Bad \xC3\x28 text? {T}\n");
        QTest::newRow("a fault in a later piece")
            << (manyQuestions(150, "\n") + "Open {=a ~b\n\n" + manyQuestions(10, "\n"));
        QTest::newRow("only comments and blank lines") << QByteArray("// nothing\n\n\n");
        QTest::newRow("empty") << QByteArray();
    }
    void sameAsReadWhole()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("questions.gift");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out what QFile still buffers; without it the reader could find the file
        // short or empty.
        file.close();
        QCOMPARE(streamed(path), whole(bytes));
    }

    void missingFile()
    {
        QTemporaryDir dir;
        // The list starts with the error only if opening threw; otherwise its first line would be
        // the counts.
        QVERIFY(streamed(dir.filePath("none.gift")).front().startsWith("3024 "));
    }
};

QTEST_GUILESS_MAIN(TestGiftStream)
#include "tst_gift_stream.moc"
