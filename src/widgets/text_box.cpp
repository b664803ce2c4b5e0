#include "widgets/text_box.h"

#include "widgets/text_length.h"

namespace examora
{

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { enforceMaxLength(); });
}

void TextBox::setMaxLength(int length)
{
    maxLength_ = length;
    enforceMaxLength();
}

void TextBox::enforceMaxLength()
{
    if (maxLength_ <= 0 || trimming_)
        return;
    // Drop what was just typed or pasted (it ends at the caret); if that is not enough, the end
    // of the text.
    trimming_ = true;
    trimBefore(cursorPosition());
    trimBefore(int(text().size()));
    trimming_ = false;
}

void TextBox::trimBefore(int position)
{
    const QString shown = text();
    int over = characterCount(shown) - maxLength_;
    const qsizetype end = characterBoundary(shown, position);
    qsizetype at = end;
    for (; over > 0 && at > 0; --over)
        at = characterStart(shown, at);
    if (at == end)
        return;
    setSelection(int(at), int(end - at));
    del();
}

} // namespace examora
