/*
 * The three clipboard commands share one pattern: look for a text box behind the given widget,
 * leave if there is none, then move text between its selection and the clipboard. The menu ties
 * each command to an action, which asks for the focused widget when it is triggered, not when the
 * menu is built.
 */
#include "widgets/clipboard_commands.h"

#include "widgets/editable_text.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace examora
{

namespace
{
EditableText* textBox(QWidget* focused)
{
    // A null pointer also casts to null, so the callers' single test covers both no focus and a
    // control of another kind.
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
    // The text is on the clipboard before the empty string takes the selection's place.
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

QMenu* add_edit_menu(QMenuBar* bar)
{
    QMenu* edit = bar->addMenu(QObject::tr("&Edit"));
    edit->setObjectName("mnuEdit");
    const struct {
        const char* name;
        const char* caption;
        QKeyCombination key;
        void (*command)(QWidget*);
    } items[] = {{"mnuCut", "Cut", Qt::CTRL | Qt::Key_X, cut_text},
                 {"mnuCopy", "Copy", Qt::CTRL | Qt::Key_C, copy_text},
                 {"mnuPaste", "Paste", Qt::CTRL | Qt::Key_V, paste_text}};
    for (const auto& item : items) {
        // The lambda copies the function pointer because the items array is gone once this
        // function returns.
        QAction* action =
            edit->addAction(QObject::tr(item.caption), edit,
                            [command = item.command] { command(QApplication::focusWidget()); });
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(QKeySequence(item.key));
    }
    return edit;
}

} // namespace examora
