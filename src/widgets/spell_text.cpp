#include "widgets/spell_text.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace examora
{

namespace
{

constexpr char16_t kParagraph = 0x2029;
constexpr char16_t kLine = 0x2028;

QString forDisplay(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// Length as the text reads back: every line break is two characters.
int crLfLength(const QString& raw)
{
    int n = int(raw.size());
    for (QChar c : raw)
        if (c == QChar(kParagraph) || c == QChar(kLine) || c == QLatin1Char('\n'))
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

SpellText::SpellText(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { enforceMaxLength(position, added); });
}

QString SpellText::text() const
{
    return withCrLf(document()->toRawText());
}

void SpellText::setText(const QString& text)
{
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
    setTextCursor(cursor);
}

void SpellText::setMaxLength(int length)
{
    maxLength_ = length;
    enforceMaxLength(0, 0);
}

void SpellText::setMultiLine(bool multiLine)
{
    multiLine_ = multiLine;
    setVerticalScrollBarPolicy(multiLine ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(multiLine ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    updateGeometry();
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
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void SpellText::enforceMaxLength(int position, int added)
{
    if (maxLength_ <= 0 || trimming_)
        return;
    const QString raw = document()->toRawText();
    const int excess = crLfLength(raw) - maxLength_;
    if (excess <= 0)
        return;
    // Drop the end of what was just typed or pasted; if that is not enough, the end of the text.
    trimming_ = true;
    QTextCursor cursor(document());
    const int end = added > 0 ? position + added : int(raw.size());
    int drop = 0;
    int over = excess;
    int at = end;
    while (over > 0 && at > (added > 0 ? position : 0)) {
        --at;
        const QChar c = raw[at];
        over -= (c == QChar(kParagraph) || c == QChar(kLine)) ? 2 : 1;
        ++drop;
    }
    cursor.setPosition(at);
    cursor.setPosition(at + drop, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    trimming_ = false;
    if (over > 0)
        enforceMaxLength(0, 0);
}

} // namespace examora
