#include "widgets/record_browser.h"

#include "core/records/record_model.h"
#include "widgets/spell_text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDataWidgetMapper>
#include <QItemDelegate>
#include <QRadioButton>

namespace examora
{

void setOn(QAbstractButton* button, bool on)
{
    QButtonGroup* group = button->group();
    if (!on && button->isChecked() && group && group->exclusive()) {
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(true);
        return;
    }
    button->setChecked(on);
}

namespace
{

// Check boxes and option buttons are set through setOn, everything else as the mapper would.
class ControlDelegate : public QItemDelegate
{
public:
    using QItemDelegate::QItemDelegate;

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* button = qobject_cast<QAbstractButton*>(editor))
            setOn(button, index.data(Qt::EditRole).toBool());
        else
            QItemDelegate::setEditorData(editor, index);
    }
};

} // namespace

RecordBrowser::RecordBrowser(RecordModel& model, QObject* parent)
    : QObject(parent), model_(model), mapper_(new QDataWidgetMapper(this))
{
    mapper_->setModel(&model_);
    mapper_->setItemDelegate(new ControlDelegate(mapper_));
    mapper_->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
}

void RecordBrowser::map(QWidget* control, int column)
{
    controls_.push_back(control);
    if (qobject_cast<SpellText*>(control))
        mapper_->addMapping(control, column, "text");
    else
        mapper_->addMapping(control, column); // the delegate: checked or not
}

int RecordBrowser::count() const
{
    return model_.storedCount();
}

bool RecordBrowser::adding() const
{
    return model_.hasNew();
}

void RecordBrowser::show(int position)
{
    model_.load(position - 1); // throws before anything moves
    position_ = position;
    mapper_->setCurrentIndex(position - 1);
    mapper_->revert(); // shown again even when the index did not change
}

void RecordBrowser::writeBack()
{
    if (position_ == 0 || adding() || model_.loadedRow() != position_ - 1)
        return; // no current row: nothing to write
    if (!mapper_->submit())
        throw *model_.lastError();
}

void RecordBrowser::startNew()
{
    mapper_->setCurrentIndex(model_.beginNew());
    mapper_->revert();
}

void RecordBrowser::saveNew()
{
    if (!mapper_->submit())
        throw *model_.lastError();
    position_ = count();
}

void RecordBrowser::cancelNew()
{
    model_.dropNew();
}

void RecordBrowser::removeShown()
{
    if (position_ == 0 || model_.loadedRow() != position_ - 1)
        throw Error::noCurrentRecord();
    model_.removeLoaded();
    position_ = 0;
}

void RecordBrowser::reload()
{
    // A new row's values are in its controls until it is saved: keep them across the reload.
    const bool keepNew = adding();
    std::vector<QVariant> typed;
    if (keepNew)
        for (QWidget* control : controls_)
            typed.push_back(control->property(mapper_->mappedPropertyName(control)));
    const int found = model_.refetch(position_ - 1);
    position_ = found != 0 ? found : (count() > 0 ? 1 : 0);
    if (!keepNew)
        return;
    mapper_->setCurrentIndex(model_.rowCount() - 1);
    for (size_t i = 0; i < controls_.size(); ++i)
        controls_[i]->setProperty(mapper_->mappedPropertyName(controls_[i]), typed[i]);
}

void RecordBrowser::clear()
{
    position_ = 0;
    for (QWidget* control : controls_) {
        if (auto* box = qobject_cast<SpellText*>(control))
            box->setText(QString());
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            setOn(button, false);
    }
}

} // namespace examora
