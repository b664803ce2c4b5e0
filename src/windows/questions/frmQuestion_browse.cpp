// The question editor's browser: showing a question, the empty state, the type layout,
// navigation and the write-back.

#include "windows/questions/frmQuestion.h"

#include "core/error.h"
#include "core/setting_number.h"
#include "core/store/question_rules.h"
#include "platform/platform.h"
#include "widgets/record_browser.h"
#include "widgets/spell_text.h"
#include "windows/questions/question_fields.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace examora
{

namespace
{

// TFClear as the type buttons read it; a setting that is no number counts as 0.
int tfClearSetting(Settings& settings)
{
    try {
        return settingAsNumber(settings.read(QStringLiteral("TFClear"), QStringLiteral("0")));
    } catch (const Error&) {
        return 0;
    }
}

} // namespace

void FrmQuestion::setOption(QRadioButton* option, bool selected)
{
    setOn(option, selected);
    if (selected)
        for (size_t i = 0; i < kTypes.size(); ++i)
            if (options_[i] == option)
                optionChosen(kTypes[i].code);
}

void FrmQuestion::optionChosen(const QString& code)
{
    type_code_ = code;
    // The True/False pre-fill belongs to a new question only: a TFClear left at 1 by a run that
    // ended while adding must not overwrite the responses of a stored question.
    set_form(adding_ ? tfClearSetting(platform_.settings) : 0);
}

void FrmQuestion::set_form(int tf_fill)
{
    const bool trueFalse = type_code_ == kTrueFalse;
    for (size_t i = 0; i < 5; ++i) {
        QCheckBox* tick = chkResponse_[i];
        SpellText* box = txtResponse_[i];
        if (trueFalse && i >= 2) {
            tick->setChecked(false);
            tick->setEnabled(false);
            box->setText(QString());
            box->setEnabled(false);
        } else {
            tick->setEnabled(true);
            box->setEnabled(true);
        }
    }
    if (trueFalse && tf_fill == 1) {
        txtResponse_[0]->setText(QStringLiteral("True"));
        txtResponse_[1]->setText(QStringLiteral("False"));
    }
}

void FrmQuestion::read_row()
{
    adding_ = false;
    if (row_count() == 0) {
        no_records();
        cmdAdd_->setEnabled(true);
        cmdDelete_->setEnabled(false);
        cmdSave_->hide();
        cmdOk_->setEnabled(true);
        mnuUnselect_->setEnabled(false);
        return;
    }
    // The question comes again from the store; a column without a value shows its control
    // empty.
    browser_->show(row_number());
    rowShown();
}

void FrmQuestion::rowShown()
{
    adding_ = false;
    navigation_.follow(row_number(), row_count());
    cmdAdd_->setEnabled(true);
    cmdDelete_->setEnabled(true);
    cmdOk_->setEnabled(true);
    cmdSave_->hide();
    cmdCancel_->hide();
    mnuUnselect_->setEnabled(true);

    // A selected option runs its handler once the texts and ticks are shown, so the answer area
    // takes the layout of the stored type; the stored type code then holds, unless there is none.
    for (size_t i = 0; i < kTypes.size(); ++i)
        if (options_[i]->isChecked())
            optionChosen(kTypes[i].code);
    const QVariant stored = questions_->value(QuestionCursor::Type);
    if (stored.isValid())
        type_code_ = stored.toString();
    lblEntry_->setText(tr("Question ") + QString::number(row_number()));
}

void FrmQuestion::setInputsEnabled(bool enabled)
{
    txtQuestion_->setEnabled(enabled);
    for (SpellText* box : txtResponse_)
        box->setEnabled(enabled);
    txtExplanation_->setEnabled(enabled);
    for (QCheckBox* tick : chkResponse_)
        tick->setEnabled(enabled);
    for (QRadioButton* o : options_)
        o->setEnabled(enabled);
    chkInclude_->setEnabled(enabled);
}

void FrmQuestion::no_records()
{
    adding_ = false;
    if (browser_)
        browser_->clear();
    setInputsEnabled(false);
    cmdSave_->hide();
    cmdCancel_->hide();
    cmdDelete_->setEnabled(false);
    navigation_.setEnabled(false);
    mnuUnselect_->setEnabled(false);
    lblEntry_->setText(tr("No Questions Found!"));
}

int FrmQuestion::tickedCount() const
{
    int n = 0;
    for (QCheckBox* tick : chkResponse_)
        n += tick->isChecked() ? 1 : 0;
    return n;
}

void FrmQuestion::putCodes()
{
    questions_->setValue(QuestionCursor::Type, type_code_);
    // A Counter that holds no key leaves the question in its category.
    const QVariant key = categoryKey();
    if (!key.isNull())
        questions_->setValue(QuestionCursor::CategoryKey, key);
}

void FrmQuestion::up_record()
{
    if (tickedCount() > 1) {
        // Several correct answers make the question a Multiple Answer one, silently.
        type_code_ = kMultipleAnswer;
        setOption(options_[0], false);
        setOption(options_[1], false);
        setOption(options_[2], true);
    }
    if (!browser_ || browser_->adding() || row_number() == 0)
        return; // no current row: nothing is written
    // Line breaks become blanks, on the screen too; the model trims what it stores.
    for (SpellText* box : std::initializer_list<SpellText*>{
             txtQuestion_, txtResponse_[0], txtResponse_[1], txtResponse_[2], txtResponse_[3],
             txtResponse_[4], txtExplanation_}) {
        const QString cleaned = withoutLineBreaks(box->text());
        if (cleaned != box->text())
            box->setText(cleaned);
    }
    putCodes();
    // A failure is thrown: the window stays on the question with what was typed.
    browser_->writeBack();
}

void FrmQuestion::moveTo(int position)
{
    up_record();
    // Read before anything changes on the screen, and shown once.
    browser_->show(position);
    rowShown();
}

} // namespace examora
