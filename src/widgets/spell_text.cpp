/*
 * Edits plain text under a length limit that counts each line break as two. Text coming in has its
 * breaks reduced to single newlines, and text going out has them widened to CR LF, so positions
 * inside the document count a break as one while lengths count it as two. Each change of the
 * document's contents leads to enforceMaxLength, which cuts the excess. Spelling is left to a
 * highlighter on the same document and to the actions added to the context menu.
 */
#include "widgets/spell_text.h"

#include "widgets/spell_highlighter.h"
#include "widgets/spell_menu.h"
#include "widgets/spelling.h"
#include "widgets/text_length.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace examora
{

namespace
{

constexpr char16_t kParagraph = 0x2029;
constexpr char16_t kLine = 0x2028;

QString forDisplay(const QString& text)
{
    QString shown = text;
    // Pairs go first; otherwise the CR and the LF of one break would each become a line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

bool isLineBreak(QChar c)
{
    return c == QChar(kParagraph) || c == QChar(kLine) || c == QLatin1Char('\n');
}

// Length as the text is stored: whole characters, every line break as the two of CR LF.
int storedLength(const QString& raw)
{
    // A break is already counted once here, so the loop adds only its second unit: "a", break, "b"
    // gives 3 + 1 = 4.
    int n = characterCount(raw);
    for (QChar c : raw)
        if (isLineBreak(c))
            ++n;
    return n;
}

} // namespace

QString withCrLf(const QString& raw)
{
    QString out;
    out.reserve(raw.size() + 16);
    for (QChar c : raw) {
        if (c == QChar(kParagraph) || c == QChar(kLine) || c == QLatin1Char('\n'))
            out += QStringLiteral("\r\n");
        else
            out += c;
    }
    return out;
}

SpellText::SpellText(QWidget* parent)
    : QPlainTextEdit(parent), highlighter_(new SpellHighlighter(document(), Spelling::shared()))
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The number of removed characters is ignored, since only added text can push the box over its
    // limit.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { enforceMaxLength(position, added); });
}

QString SpellText::text() const
{
    return withCrLf(document()->toRawText());
}

void SpellText::setText(const QString& text)
{
    // The limit applies during this call, through contentsChange. The caret then goes to the start
    // so that a long text shows its beginning.
    setPlainText(forDisplay(text));
    moveCursor(QTextCursor::Start);
}

QString SpellText::selectedText() const
{
    return withCrLf(textCursor().selectedText());
}

void SpellText::replaceSelection(const QString& text)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(forDisplay(text));
    // textCursor() returns a copy, so the caret moves past the inserted text only once the cursor
    // is set back.
    setTextCursor(cursor);
}

void SpellText::setMaxLength(int length)
{
    maxLength_ = length;
    // Nothing was just added, so a text longer than the new limit loses its end.
    enforceMaxLength(0, 0);
}

void SpellText::setMultiLine(bool multiLine)
{
    multiLine_ = multiLine;
    setVerticalScrollBarPolicy(multiLine ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(multiLine ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // The size hint depends on the mode, so the layout has to ask for it again.
    updateGeometry();
}

int SpellText::textLength() const
{
    return storedLength(document()->toRawText());
}

Spelling* SpellText::spelling() const
{
    return highlighter_->spelling();
}

void SpellText::setSpelling(Spelling* spelling)
{
    highlighter_->setSpelling(spelling);
}

QMenu* SpellText::createContextMenu(int position)
{
    QMenu* menu = createStandardContextMenu();
    addSpellingActions(*menu, *this, position);
    return menu;
}

void SpellText::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu opened from the keyboard has no useful mouse point and takes the word at the caret.
    const int position = event->reason() == QContextMenuEvent::Mouse
                             ? cursorForPosition(event->pos()).position()
                             : textCursor().position();
    QMenu* menu = createContextMenu(position);
    // popup() returns at once, so the menu must delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QSize SpellText::sizeHint() const
{
    const int lines = multiLine_ ? 2 : 1;
    const int height = fontMetrics().lineSpacing() * lines + 2 * frameWidth() +
                       int(2 * document()->documentMargin());
    return {QPlainTextEdit::sizeHint().width(), height};
}

QSize SpellText::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 8, sizeHint().height()};
}

void SpellText::keyPressEvent(QKeyEvent* event)
{
    if (!multiLine_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Ignoring the key passes it on to the parent widget, where a dialog can use it for its
        // default button.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void SpellText::enforceMaxLength(int position, int added)
{
    // Removing text below emits contentsChange again; trimming_ stops that nested call from
    // cutting a second time.
    if (maxLength_ <= 0 || trimming_)
        return;
    const QString raw = document()->toRawText();
    int over = storedLength(raw) - maxLength_;
    if (over <= 0)
        return;
    // Drop the end of what was just typed or pasted; if that is not enough, the end of the text.
    // Only whole characters go: half of a pair would be stored as an invalid character.
    trimming_ = true;
    const qsizetype first = added > 0 ? position : 0;
    // The added count can include the document's closing paragraph mark, which the raw text lacks,
    // hence the cap at its size.
    const qsizetype end = characterBoundary(
        raw, added > 0 ? std::min<qsizetype>(position + added, raw.size()) : raw.size());
    qsizetype at = end;
    while (over > 0 && at > first) {
        at = characterStart(raw, at);
        // With a limit of 5, a break typed after "abcd" gives 6, one over; dropping the break
        // frees two and leaves 4.
        over -= isLineBreak(raw[at]) ? 2 : 1;
    }
    QTextCursor cursor(document());
    cursor.setPosition(int(at));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    trimming_ = false;
    // The added part is used up and the text is still too long. The second pass may cut back to
    // position 0, so it always ends within the limit.
    if (over > 0)
        enforceMaxLength(0, 0);
}

} // namespace examora
