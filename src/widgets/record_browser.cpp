/*
 * Keeps the cursor's held row, the mapped controls and position_ in step. fill copies held values
 * into the controls, and collect copies them back before a write. Positions count from 1 and
 * cursor rows from 0, so position 3 is row 2. Controls must be mapped before a row is shown, since
 * fill and collect visit only the mapped ones.
 */
#include "widgets/record_browser.h"

#include "core/error.h"
#include "core/records/record_cursor.h"
#include "widgets/spell_text.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace examora
{

void setOn(QAbstractButton* button, bool on)
{
    QButtonGroup* group = button->group();
    // Qt ignores setChecked(false) on the checked button of an exclusive group, so the group is
    // made non-exclusive first.
    if (!on && button->isChecked() && group && group->exclusive()) {
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(true);
        return;
    }
    button->setChecked(on);
}

void RecordBrowser::map(QWidget* control, int column)
{
    fields_.push_back({control, column});
}

int RecordBrowser::count() const
{
    return cursor_.storedCount();
}

bool RecordBrowser::adding() const
{
    return cursor_.hasNew();
}

void RecordBrowser::fill()
{
    // A column without a value shows its control empty, or off.
    for (const Mapping& field : fields_) {
        const QVariant value = cursor_.value(field.column);
        if (auto* box = qobject_cast<SpellText*>(field.control))
            box->setText(value.toString());
        else if (auto* button = qobject_cast<QAbstractButton*>(field.control))
            setOn(button, value.toBool());
    }
}

void RecordBrowser::collect()
{
    for (const Mapping& field : fields_) {
        if (auto* box = qobject_cast<SpellText*>(field.control))
            cursor_.setValue(field.column, box->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(field.control))
            cursor_.setValue(field.column, button->isChecked());
    }
}

void RecordBrowser::show(int position)
{
    cursor_.load(position - 1); // throws before anything moves
    position_ = position;
    fill();
}

void RecordBrowser::writeBack()
{
    // The cursor may hold another row than the one shown, or a new one; writing then would put
    // these controls' values into the wrong row.
    if (position_ == 0 || adding() || cursor_.loadedRow() != position_ - 1)
        return; // no current row: nothing to write
    collect();
    cursor_.write();
}

void RecordBrowser::startNew()
{
    cursor_.beginNew();
    fill();
}

void RecordBrowser::saveNew()
{
    collect();
    cursor_.write();
    // Counted after the write, so with 4 rows stored before, the position becomes 5.
    position_ = count();
}

void RecordBrowser::cancelNew()
{
    // position_ still names the stored row shown before, but the controls are not refilled here.
    cursor_.dropNew();
}

void RecordBrowser::removeShown()
{
    if (position_ == 0 || cursor_.loadedRow() != position_ - 1)
        throw Error::noCurrentRecord();
    cursor_.removeLoaded();
    // With position 0, a later writeBack does nothing instead of writing to the deleted row.
    position_ = 0;
}

void RecordBrowser::reload()
{
    // A new row's values are in its controls until it is saved, and reading the rows again
    // leaves the controls alone.
    const int found = cursor_.refetch(position_ - 1);
    // A result of 0 means the row is gone: the position becomes 1 if rows remain, otherwise 0.
    position_ = found != 0 ? found : (count() > 0 ? 1 : 0);
}

void RecordBrowser::clear()
{
    position_ = 0;
    for (const Mapping& field : fields_) {
        if (auto* box = qobject_cast<SpellText*>(field.control))
            box->setText(QString());
        else if (auto* button = qobject_cast<QAbstractButton*>(field.control))
            setOn(button, false);
    }
}

} // namespace examora
