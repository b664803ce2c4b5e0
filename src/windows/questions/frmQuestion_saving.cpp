// The question editor's commands that change the set of questions: Add, Save, Cancel, Delete.

#include "windows/questions/frmQuestion.h"

#include "core/records/question_cursor.h"
#include "core/store/value.h"
#include "core/version.h"
#include "platform/platform.h"
#include "widgets/record_browser.h"
#include "widgets/spell_text.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace examora
{

void FrmQuestion::cmdAdd_Click()
{
    platform_.settings.write(QStringLiteral("TFClear"), QStringLiteral("1"));
    // The shown question is written back first; if that fails, no new question is begun.
    up_record();
    adding_ = true;
    navigation_.setEnabled(false);
    mnuUnselect_->setEnabled(false);
    cmdAdd_->setEnabled(false);
    cmdDelete_->setEnabled(false);
    cmdOk_->setEnabled(false);
    cmdSave_->show();
    cmdCancel_->show();
    lblEntry_->setText(QString());
    setInputsEnabled(true);
    // Empty texts, no tick, no type, the mark on. Clearing the options runs no handler: the
    // type code and the answer area's layout stay until the author picks a type.
    browser_->startNew();
}

void FrmQuestion::cmdSave_Click()
{
    platform_.settings.write(QStringLiteral("TFClear"), QStringLiteral("0"));
    const auto refuse = [this](const QString& text, QWidget* focus = nullptr) {
        platform_.prompt.show(text, kProgramTitle, MessageIcon::Information, MessageButtons::Ok);
        if (focus)
            focus->setFocus();
    };
    const int ticked = tickedCount();
    if (ticked == 0)
        return refuse(tr("You must select at least one correct answer!"));
    if (isBlank(txtQuestion_->text()))
        return refuse(tr("You must enter a question!"), txtQuestion_);
    if (isBlank(txtResponse_[0]->text()))
        return refuse(tr("You must enter at least two possible answers!"), txtResponse_[0]);
    if (isBlank(txtResponse_[1]->text()))
        return refuse(tr("You must enter at lease two possible answers!"), txtResponse_[1]);
    if (!typeGroup_->checkedButton())
        return refuse(tr("You must enter a question type"));
    if (type_code_ != kMultipleAnswer && ticked > 1)
        return refuse(tr("You can only select one answer as being correct!"));

    putCodes();
    // A failure is shown by the guard; nothing is stored and the editor stays adding.
    browser_->saveNew();
    read_row();
}

void FrmQuestion::cmdCancel_Click()
{
    platform_.settings.write(QStringLiteral("TFClear"), QStringLiteral("0"));
    browser_->cancelNew();
    read_row();
}

void FrmQuestion::cmdDelete_Click()
{
    // At once, without confirmation and without writing the screen back first.
    browser_->removeShown();
    if (row_count() == 0) {
        no_records();
        return;
    }
    browser_->first();
    rowShown();
}

} // namespace examora
