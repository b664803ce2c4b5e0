#pragma once

#include "widgets/editable_text.h"

#include <QLineEdit>

namespace examora
{

// The plain single-line text box.
class TextBox : public QLineEdit, public EditableText
{
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    QString selectedText() const override { return QLineEdit::selectedText(); }
    void replaceSelection(const QString& text) override { insert(text); }

    // The most characters the box takes, counted as the store counts them (0: no limit). Used
    // instead of QLineEdit's own limit, which counts UTF-16 units and can cut a character in two.
    int maxLength() const { return maxLength_; }
    void setMaxLength(int length);

private:
    void enforceMaxLength();
    // Removes whole characters before `position` until the text fits or none is left there.
    void trimBefore(int position);

    int maxLength_ = 0;
    bool trimming_ = false;
};

} // namespace examora
