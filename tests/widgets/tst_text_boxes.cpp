// The text boxes of the record windows: line breaks as CR LF, length limits, nothing lost.
#include "core/store/database.h"
#include "rows.h"
#include "widgets/spell_text.h"
#include "widgets/text_box.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

// The text as a text column of the store keeps it, and its length as the store counts it.
std::pair<QString, int> storedAndReadBack(const QString& text)
{
    // The folder is declared before the database, so it is destroyed after it and the file is no
    // longer held open when the folder is removed. Binding the text as a parameter lets quotes and
    // line breaks through without escaping.
    QTemporaryDir dir;
    auto db = Database::create(dir.filePath("data.mdb"));
    db->execute("CREATE TABLE box (content TEXT)");
    db->execute("INSERT INTO box (content) VALUES (?)", {text});
    auto row = query(*db, "SELECT content, length(content) FROM box");
    return {row->value(0).toString(), row->value(1).toInt()};
}

// One character but two UTF-16 units: size() gives 2 where the store's length() counts 1. The
// limit tests below turn on that difference.
const QString kEmoji = QStringLiteral("\U0001F600");

} // namespace

class TestTextBoxes : public QObject
{
    Q_OBJECT
private slots:
    // Only the "lf only" row reads differently from what was set: its lone LF comes back as CR LF.
    // The other rows guard against a second CR, a lost trailing break or a replaced character.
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
        // QTextDocument::toPlainText() turns U+00A0 into an ordinary space, so a box that read its
        // text that way would fail this row.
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
        // With multi-line off, Return must add nothing. The box is emptied first so that the
        // result comes from the new keys alone.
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
        // "ab" takes 2 and the break 2 more, which leaves room for "cd"; the keys "efgh" are
        // refused.
        box.setMaxLength(6);
        QTest::keyClicks(&box, "ab");
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClicks(&box, "cdefgh");
        QCOMPARE(box.text(), QString("ab\r\ncd"));
        box.setText("");
        // The limit of 6 still holds after the text is cleared, and an insertion in one piece is
        // cut to its first six digits rather than refused as a whole.
        box.replaceSelection("0123456789");
        QCOMPARE(box.text(), QString("012345"));
    }

    // A limit reached in the middle of a character outside the Basic Multilingual Plane (two
    // UTF-16 units) keeps or drops it whole, and counts it once, as the store does.
    void limitCutsWholeCharacters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("before");
        // The caret is a position in UTF-16 units, while the limit counts characters, with a line
        // break as two.
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        const QString a1998(1998, 'a');
        // 1998 + 1 letters make 1999, so the emoji is character 2000 and stays whole although it
        // ends at unit 2001; "b" is dropped.
        QTest::newRow("2000 reached inside an emoji")
            << "spell" << 2000 << "" << 0 << a1998 + "a" + kEmoji + "b" << a1998 + "a" + kEmoji;
        QTest::newRow("2000 counts an emoji once")
            << "spell" << 2000 << "" << 0 << a1998 + kEmoji + kEmoji + kEmoji
            << a1998 + kEmoji + kEmoji;
        // The pasted LF is one unit but counts as CR LF: 1997 + 2 + 1 emoji = 2000, so the second
        // emoji is dropped.
        QTest::newRow("2000 with a line break")
            << "spell" << 2000 << "" << 0 << a1998.left(1997) + "\n" + kEmoji + kEmoji
            << a1998.left(1997) + "\r\n" + kEmoji;
        // Caret 2 lies just after the first of four emoji. There is room for one more character,
        // so only the first pasted emoji goes in, and the text behind the caret is kept.
        QTest::newRow("pasted inside the text")
            << "spell" << 5 << kEmoji + kEmoji + kEmoji + kEmoji << 2 << kEmoji + "x" + kEmoji
            << kEmoji + kEmoji + kEmoji + kEmoji + kEmoji;
        QTest::newRow("line box reached inside an emoji")
            << "plain" << 5 << "" << 0 << "ab" + kEmoji + "cd" + kEmoji + "e"
            << "ab" + kEmoji + "cd";
        QTest::newRow("line box counts an emoji once")
            << "plain" << 5 << "" << 0 << "abcd" + kEmoji + kEmoji << "abcd" + kEmoji;
        QTest::newRow("line box pasted inside the text")
            << "plain" << 5 << kEmoji + kEmoji + kEmoji + kEmoji << 2 << kEmoji + "x" + kEmoji
            << kEmoji + kEmoji + kEmoji + kEmoji + kEmoji;
    }
    void limitCutsWholeCharacters()
    {
        QFETCH(QString, box);
        QFETCH(int, limit);
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        SpellText spell;
        TextBox plain;
        // Both kinds of box take the paste through this shared interface; only the setup differs.
        // The text must be set before the caret, which needs an existing position to go to.
        EditableText* edit = &spell;
        if (box == "spell") {
            spell.setMaxLength(limit);
            spell.setText(before);
            // textCursor() returns a copy, so moving it has no effect on the box until it is set
            // back.
            QTextCursor c = spell.textCursor();
            c.setPosition(caret);
            spell.setTextCursor(c);
        } else {
            edit = &plain;
            plain.setMaxLength(limit);
            plain.setText(before);
            plain.setCursorPosition(caret);
        }
        edit->replaceSelection(pasted);
        const QString text = box == "spell" ? spell.text() : plain.text();
        QCOMPARE(text, kept);
        const auto [readBack, length] = storedAndReadBack(text);
        QCOMPARE(readBack, kept);
        // This holds because each row pastes more than fits and so fills its box exactly. A new
        // row that stays below its limit would fail here.
        QCOMPARE(length, limit);
    }

    void lineBoxLimitAppliesToSetText()
    {
        TextBox box;
        box.setMaxLength(3);
        // "a", "b" and the emoji make three characters in four units, so only "c" is cut. Lowering
        // the limit to 2 then trims the text already in the box.
        box.setText("ab" + kEmoji + "c");
        QCOMPARE(box.text(), "ab" + kEmoji);
        box.setMaxLength(2);
        QCOMPARE(box.text(), QString("ab"));
    }

    void selectionReadsAsCrLf()
    {
        SpellText box;
        box.setText("one\r\ntwo");
        // QTextCursor::selectedText() separates paragraphs with U+2029, so the box has to
        // translate the selection as well as the whole text.
        box.selectAll();
        QCOMPARE(box.selectedText(), QString("one\r\ntwo"));
    }
};

QTEST_MAIN(TestTextBoxes)
#include "tst_text_boxes.moc"
