// The question editor's commands that change the set of questions: Add, Save, Cancel, Delete.

#include "windows/questions/frmQuestion.h"

#include "core/error.h"
#include "core/store/question_rules.h"
#include "core/store/recordset.h"
#include "core/store/value.h"
#include "core/version.h"
#include "platform/platform.h"
#include "widgets/spell_text.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace examora
{

void FrmQuestion::cmdAdd_Click()
{
    platform_.settings.write(QStringLiteral("TFClear"), QStringLiteral("1"));
    up_record();
    adding_ = true;
    for (QPushButton* b : {cmdFirst_, cmdPrevious_, cmdNext_, cmdLast_})
        b->setEnabled(false);
    mnuUnselect_->setEnabled(false);
    cmdAdd_->setEnabled(false);
    cmdDelete_->setEnabled(false);
    cmdOk_->setEnabled(false);
    cmdSave_->show();
    cmdCancel_->show();
    lblEntry_->setText(QString());
    setInputsEnabled(true);
    // Clearing the options runs no handler: the type code stays until the author picks one.
    clearInputs();
    chkInclude_->setChecked(true);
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
    if (!optTFalse_->isChecked() && !optMChoice_->isChecked() && !optMAnswer_->isChecked())
        return refuse(tr("You must enter a question type"));
    if (type_code_ != QLatin1String("MA") && ticked > 1)
        return refuse(tr("You can only select one answer as being correct!"));

    const QString letters = answerLetters();
    Recordset& set = *question_set_;
    // A value that does not fit its column skips that column; any other error ends Save with
    // nothing committed, still adding.
    const auto step = [&](auto&& fn) {
        try {
            fn();
            return true;
        } catch (const Error& e) {
            if (e.is(ErrorNumber::DataTypeConversion))
                return true;
            set.cancelUpdate();
            reportError(e);
            return false;
        }
    };
    if (!step([&] { set.addNew(); }) ||
        !step([&] { set.setValue("QUESTION", trimBlanks(txtQuestion_->text())); }) ||
        !step([&] { set.setValue("ANSWER", letters); }))
        return;
    for (int i = 0; i < 5; ++i)
        if (!step([&] {
                set.setValue(QString::fromLatin1(kResponseColumns[i]),
                             txtResponse_[size_t(i)]->text());
            }))
            return;
    if (!step([&] { set.setValue("EXPLANATION", txtExplanation_->text()); }) || !step([&] {
            set.setValue("CAT_KEY", platform_.settings.read(QStringLiteral("Counter"), QString()));
        }) ||
        !step([&] { set.setValue("QUESTION_TYPE", type_code_); }))
        return;
    for (int i = 0; i < 5; ++i)
        if (!step([&] {
                set.setValue(QString::fromLatin1(kCheckColumns[i]),
                             chkResponse_[size_t(i)]->isChecked() ? 1 : 0);
            }))
            return;
    if (!step([&] { set.setValue("INCLUDE", chkInclude_->isChecked() ? 1 : 0); }) ||
        !step([&] { set.setValue("opttfalse", optTFalse_->isChecked()); }) ||
        !step([&] { set.setValue("optmchoice", optMChoice_->isChecked()); }) ||
        !step([&] { set.setValue("optmanswer", optMAnswer_->isChecked()); }))
        return;
    // A commit that fails has saved nothing, whatever its error number: stay adding.
    try {
        set.update();
    } catch (const Error& e) {
        set.cancelUpdate();
        reportError(e);
        return;
    }
    set.moveLast();
    row_number_ = set.recordCount();
    row_count_ = set.recordCount();
    read_row();
}

void FrmQuestion::cmdCancel_Click()
{
    platform_.settings.write(QStringLiteral("TFClear"), QStringLiteral("0"));
    read_row();
}

void FrmQuestion::cmdDelete_Click()
{
    // At once, without confirmation and without writing the screen back first.
    question_set_->remove();
    if (question_set_->recordCount() == 0) {
        no_records();
        return;
    }
    question_set_->moveFirst();
    row_number_ = 1;
    read_row();
}

} // namespace examora
