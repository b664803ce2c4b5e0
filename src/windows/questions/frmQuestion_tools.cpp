// The question editor's Tools menu: counting and clearing the exam marks in the store.

#include "windows/questions/frmQuestion.h"

#include "core/store/question_repository.h"
#include "core/store/question_rules.h"
#include "core/version.h"
#include "platform/platform.h"

namespace examora
{

void FrmQuestion::mnuCount_Click()
{
    // Counts what is stored: a mark not yet written back is not counted.
    QuestionRepository questions(store_);
    const int inAll = questions.countIncluded();
    const QVariant key = categoryKey();
    const int inCategory = key.isNull() ? 0 : questions.countIncluded(key.toInt());
    platform_.prompt.show(selectedCountMessage(inCategory, inAll), kProgramTitle,
                          MessageIcon::Information, MessageButtons::Ok);
}

void FrmQuestion::mnuUnselect_Click()
{
    const MessageAnswer answer =
        platform_.prompt.show(tr("Unselect all questions within this category?"),
                              tr("Confirm Action"), MessageIcon::None, MessageButtons::YesNo);
    if (answer != MessageAnswer::Yes)
        return;
    const QVariant key = categoryKey();
    if (!key.isNull())
        QuestionRepository(store_).unselectAll(key.toInt());
    // The shown question comes again from the store; edits on the screen are dropped.
    read_row();
}

} // namespace examora
