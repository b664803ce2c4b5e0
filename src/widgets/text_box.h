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
    explicit TextBox(QWidget* parent = nullptr) : QLineEdit(parent) {}
    QString selectedText() const override { return QLineEdit::selectedText(); }
    void replaceSelection(const QString& text) override { insert(text); }
};

} // namespace examora
