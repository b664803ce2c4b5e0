#pragma once

#include <QString>

namespace examora
{

// What the clipboard commands need of the program's two kinds of text box.
class EditableText
{
public:
    virtual ~EditableText() = default;
    virtual QString selectedText() const = 0;
    // Replaces the selection, or inserts at the caret when nothing is selected.
    virtual void replaceSelection(const QString& text) = 0;
};

} // namespace examora
