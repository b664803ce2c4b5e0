// The question editor's browser: showing a question, the empty state, the type layout,
// navigation and the write-back.

#include "windows/questions/frmQuestion.h"

#include "core/error.h"
#include "core/setting_number.h"
#include "core/store/question_rules.h"
#include "core/store/recordset.h"
#include "core/store/value.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "widgets/spell_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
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
    if (selected) {
        option->setChecked(true);
        if (option == optTFalse_)
            optTFalse_Click();
        else if (option == optMChoice_)
            optMChoice_Click();
        else
            optMAnswer_Click();
        return;
    }
    // An exclusive group keeps its checked button; let go of it just long enough to clear it.
    typeGroup_->setExclusive(false);
    option->setChecked(false);
    typeGroup_->setExclusive(true);
}

void FrmQuestion::optTFalse_Click()
{
    optionChosen(QStringLiteral("TF"));
}
void FrmQuestion::optMChoice_Click()
{
    optionChosen(QStringLiteral("MC"));
}
void FrmQuestion::optMAnswer_Click()
{
    optionChosen(QStringLiteral("MA"));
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
    const bool trueFalse = type_code_ == QLatin1String("TF");
    for (int i = 0; i < 5; ++i) {
        QCheckBox* tick = chkResponse_[size_t(i)];
        SpellText* box = txtResponse_[size_t(i)];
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
    if (row_count_ == 0) {
        no_records();
        cmdAdd_->setEnabled(true);
        cmdDelete_->setEnabled(false);
        cmdSave_->hide();
        cmdOk_->setEnabled(true);
        mnuUnselect_->setEnabled(false);
        return;
    }
    const bool first = row_number_ == 1;
    cmdFirst_->setEnabled(!first);
    cmdPrevious_->setEnabled(!first);
    row_count_ = question_set_->recordCount();
    const bool last = row_number_ == row_count_;
    cmdNext_->setEnabled(!last);
    cmdLast_->setEnabled(!last);
    cmdAdd_->setEnabled(true);
    cmdDelete_->setEnabled(true);
    cmdOk_->setEnabled(true);
    cmdSave_->hide();
    cmdCancel_->hide();
    mnuUnselect_->setEnabled(true);

    // A column without a value shows its control empty; any other error ends the routine.
    const auto fill = [this](const char* column, auto&& show, auto&& showEmpty) {
        try {
            show(question_set_->value(QString::fromLatin1(column)));
        } catch (const Error& e) {
            if (!e.is(ErrorNumber::InvalidUseOfNull)) {
                reportError(e);
                return false;
            }
            showEmpty();
        }
        return true;
    };
    const auto text = [&](SpellText* box, const char* column) {
        return fill(
            column, [box](const QVariant& v) { box->setText(textOf(v)); },
            [box] { box->setText(QString()); });
    };
    const auto tick = [&](QCheckBox* check, const char* column) {
        return fill(
            column, [check](const QVariant& v) { check->setChecked(intOf(v) != 0); },
            [check] { check->setChecked(false); });
    };
    const auto option = [&](QRadioButton* button, const char* column) {
        return fill(
            column, [this, button](const QVariant& v) { setOption(button, boolOf(v)); },
            [this, button] { setOption(button, false); });
    };

    if (!text(txtQuestion_, "QUESTION"))
        return;
    for (int i = 0; i < 5; ++i)
        if (!text(txtResponse_[size_t(i)], kResponseColumns[i]))
            return;
    if (!text(txtExplanation_, "EXPLANATION"))
        return;
    for (int i = 0; i < 5; ++i)
        if (!tick(chkResponse_[size_t(i)], kCheckColumns[i]))
            return;
    if (!tick(chkInclude_, "INCLUDE") || !option(optTFalse_, "opttfalse") ||
        !option(optMChoice_, "optmchoice") || !option(optMAnswer_, "optmanswer"))
        return;
    // Without a stored type the code of the selected option stays.
    if (!fill(
            "QUESTION_TYPE", [this](const QVariant& v) { type_code_ = textOf(v); }, [] {}))
        return;
    lblEntry_->setText(tr("Question ") + QString::number(row_number_));
}

void FrmQuestion::clearInputs()
{
    txtQuestion_->setText(QString());
    for (SpellText* box : txtResponse_)
        box->setText(QString());
    txtExplanation_->setText(QString());
    for (QCheckBox* tick : chkResponse_)
        tick->setChecked(false);
    for (QRadioButton* o : {optTFalse_, optMChoice_, optMAnswer_})
        setOption(o, false);
}

void FrmQuestion::setInputsEnabled(bool enabled)
{
    txtQuestion_->setEnabled(enabled);
    for (SpellText* box : txtResponse_)
        box->setEnabled(enabled);
    txtExplanation_->setEnabled(enabled);
    for (QCheckBox* tick : chkResponse_)
        tick->setEnabled(enabled);
    for (QRadioButton* o : {optTFalse_, optMChoice_, optMAnswer_})
        o->setEnabled(enabled);
    chkInclude_->setEnabled(enabled);
}

void FrmQuestion::no_records()
{
    adding_ = false;
    clearInputs();
    chkInclude_->setChecked(false);
    setInputsEnabled(false);
    cmdSave_->hide();
    cmdCancel_->hide();
    for (QPushButton* b : {cmdDelete_, cmdFirst_, cmdPrevious_, cmdNext_, cmdLast_})
        b->setEnabled(false);
    mnuUnselect_->setEnabled(false);
    lblEntry_->setText(tr("No Questions Found!"));
    row_number_ = 0;
    row_count_ = 0;
}

QString FrmQuestion::answerLetters() const
{
    QString letters;
    for (int i = 0; i < 5; ++i)
        if (chkResponse_[size_t(i)]->isChecked())
            letters += QChar(u'A' + i);
    return letters;
}

int FrmQuestion::tickedCount() const
{
    int n = 0;
    for (QCheckBox* tick : chkResponse_)
        n += tick->isChecked() ? 1 : 0;
    return n;
}

void FrmQuestion::up_record()
{
    const QString letters = answerLetters();
    if (tickedCount() > 1) {
        // Several correct answers make the question a Multiple Answer one, silently.
        type_code_ = QStringLiteral("MA");
        setOption(optTFalse_, false);
        setOption(optMChoice_, false);
        setOption(optMAnswer_, true);
    }
    if (!question_set_)
        return;
    try {
        question_set_->edit();
    } catch (const Error& e) {
        if (e.is(ErrorNumber::NoCurrentRecord))
            return;
    }
    // No validation and no message: a step that fails is passed over and the next one runs.
    const auto step = [](auto&& fn) {
        try {
            fn();
        } catch (const Error&) {
        }
    };
    Recordset& set = *question_set_;
    const auto cleaned = [](SpellText* box) {
        const QString text = withoutLineBreaks(box->text());
        if (text != box->text())
            box->setText(text);
        return trimBlanks(text);
    };
    step([&] { set.setValue("QUESTION", cleaned(txtQuestion_)); });
    step([&] { set.setValue("ANSWER", letters); });
    for (int i = 0; i < 5; ++i)
        step([&] {
            set.setValue(QString::fromLatin1(kResponseColumns[i]),
                         cleaned(txtResponse_[size_t(i)]));
        });
    step([&] { set.setValue("EXPLANATION", cleaned(txtExplanation_)); });
    step([&] {
        set.setValue("CAT_KEY", platform_.settings.read(QStringLiteral("Counter"), QString()));
    });
    step([&] { set.setValue("QUESTION_TYPE", type_code_); });
    for (int i = 0; i < 5; ++i)
        step([&] {
            set.setValue(QString::fromLatin1(kCheckColumns[i]),
                         chkResponse_[size_t(i)]->isChecked() ? 1 : 0);
        });
    step([&] { set.setValue("INCLUDE", chkInclude_->isChecked() ? 1 : 0); });
    step([&] { set.setValue("opttfalse", optTFalse_->isChecked()); });
    step([&] { set.setValue("optmchoice", optMChoice_->isChecked()); });
    step([&] { set.setValue("optmanswer", optMAnswer_->isChecked()); });
    step([&] { set.setValue("MODIFIED", platform_.clock.now()); });
    try {
        set.update();
    } catch (const Error&) {
        // The row keeps what was stored before.
        set.cancelUpdate();
    }
}

void FrmQuestion::cmdFirst_Click()
{
    up_record();
    question_set_->moveFirst();
    row_number_ = 1;
    read_row();
}

void FrmQuestion::cmdPrevious_Click()
{
    up_record();
    question_set_->movePrevious();
    row_number_ -= 1;
    read_row();
}

void FrmQuestion::cmdNext_Click()
{
    up_record();
    question_set_->moveNext();
    row_number_ += 1;
    read_row();
}

void FrmQuestion::cmdLast_Click()
{
    up_record();
    question_set_->moveLast();
    row_number_ = question_set_->recordCount();
    read_row();
}

} // namespace examora
