// The question editor's Undo Delete: the last question deleted in this window comes back as it
// was stored (every column, its id and MODIFIED too) at its place in the window's order, so that
// it also keeps its place when the category is opened again. Delete itself stays immediate;
// this is the way back from a slip.

#include "windows/questions/frmQuestion.h"

#include "core/records/question_cursor.h"
#include "core/store/question_repository.h"
#include "widgets/record_browser.h"

#include <QAction>
#include <QMenu>

namespace examora
{

void FrmQuestion::addUndoDelete(QMenu* edit)
{
    edit->addSeparator();
    mnuUndoDelete_ =
        edit->addAction(tr("Undo Delete"), this, guard_.slot([this] { mnuUndoDelete_Click(); }));
    mnuUndoDelete_->setObjectName("mnuUndoDelete");
    // A text box with the focus takes Ctrl+Z for its own typing.
    mnuUndoDelete_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuUndoDelete_->setEnabled(false);
}

std::optional<FrmQuestion::DeletedQuestion> FrmQuestion::shownForUndo()
{
    const qint64 id = questions_ ? questions_->loadedId() : 0;
    if (id == 0)
        return std::nullopt;
    // As stored: what is typed on the screen is not written back by Delete.
    const std::optional<Question> stored = QuestionRepository(store_).find(id);
    if (!stored)
        return std::nullopt;
    return DeletedQuestion{*stored, questions_->loadedRow()};
}

void FrmQuestion::updateUndoDelete()
{
    // Not while a new question is being added: it is the last row until Save or Cancel.
    if (mnuUndoDelete_)
        mnuUndoDelete_->setEnabled(deleted_.has_value() && !adding_ && browser_ != nullptr);
}

void FrmQuestion::mnuUndoDelete_Click()
{
    if (!deleted_ || adding_ || !browser_)
        return;
    // The shown question is written back first, as on a move; a failure stops here.
    up_record();
    QuestionRepository(store_).restore(deleted_->question);
    questions_->putBack(deleted_->row, deleted_->question.id);
    const int position = deleted_->row + 1;
    deleted_.reset();
    // Back from the empty state the boxes take input again; the type's layout follows below.
    setInputsEnabled(true);
    browser_->show(position);
    rowShown();
}

} // namespace examora
