/*
 * Cut, copy and paste for the widget that has the focus. A command does nothing, and leaves the
 * clipboard as it was, when that widget is null or not an EditableText.
 */
#include "app/clipboard_commands.h"

#include "app/editable_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

namespace examora
{

namespace
{
EditableText* textBox(QWidget* focused)
{
    return dynamic_cast<EditableText*>(focused);
}
} // namespace

void cut_text(QWidget* focused)
{
    EditableText* box = textBox(focused);
    if (!box)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(box->selectedText());
    // Comes last, since selectedText() must be read while the selection still stands.
    box->replaceSelection(QString());
}

void copy_text(QWidget* focused)
{
    EditableText* box = textBox(focused);
    if (!box)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(box->selectedText());
}

void paste_text(QWidget* focused)
{
    EditableText* box = textBox(focused);
    if (!box)
        return;
    box->replaceSelection(QGuiApplication::clipboard()->text());
}

} // namespace examora
