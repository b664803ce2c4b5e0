/*
 * Puts the stored categories behind the table model's columns. Row ids are the category keys, and
 * record_ holds the one category being shown. The base class reads and sets it through value() and
 * setValue(), which share text(), and its submit() ends in insertRecord() or updateRecord().
 */
#include "core/records/category_model.h"

#include "core/store/value.h"

namespace examora
{

CategoryModel::CategoryModel(Database& store, QObject* parent)
    : RecordModel(parent), categories_(store)
{
    fetch();
}

int CategoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

std::vector<qint64> CategoryModel::fetchIds()
{
    const std::vector<int> keys = categories_.keys();
    return {keys.begin(), keys.end()};
}

bool CategoryModel::readRecord(qint64 id)
{
    const std::optional<Category> found = categories_.find(int(id));
    if (!found)
        return false;
    record_ = *found;
    return true;
}

void CategoryModel::resetRecord()
{
    record_ = {};
}

QString& CategoryModel::text(int column)
{
    switch (column) {
    case Title:
        return record_.title;
    case Author:
        return record_.author;
    case Course:
        return record_.course;
    default:
        return record_.category;
    }
}

QVariant CategoryModel::value(int column) const
{
    // text() hands out a writable reference and so is not const; the cast lets reading share its
    // switch, and nothing is changed here.
    return const_cast<CategoryModel*>(this)->text(column);
}

void CategoryModel::setValue(int column, const QVariant& value)
{
    text(column) = value.toString();
}

qint64 CategoryModel::insertRecord()
{
    // The copy keeps record_ untouched when the insert throws, so submit() can be tried again with
    // the same values.
    Category added = record_;
    for (QString* t : {&added.category, &added.title, &added.author, &added.course})
        *t = trimBlanks(*t);
    added.key = categories_.insert(added);
    record_ = added;
    return added.key;
}

void CategoryModel::updateRecord()
{
    categories_.update(record_);
}

void CategoryModel::removeRecord(qint64 id)
{
    categories_.remove(int(id));
}

} // namespace examora
