/*
 * Backs the browsing of categories with their repository. The constructor fetches the keys as row
 * ids, readRecord() fills record_ with one category, and value() and setValue() reach its texts
 * through textOf(). write() in the base class chooses between insertRecord() and updateRecord(),
 * both of which store what record_ holds.
 */
#include "core/records/category_cursor.h"

#include "core/store/value.h"

namespace examora
{

namespace
{

// The category's text shown in a column; the name for any other.
template <typename Record> auto& textOf(Record& record, int column)
{
    switch (column) {
    case CategoryCursor::Title:
        return record.title;
    case CategoryCursor::Author:
        return record.author;
    case CategoryCursor::Course:
        return record.course;
    default:
        return record.category;
    }
}

} // namespace

CategoryCursor::CategoryCursor(Database& store) : categories_(store)
{
    fetch();
}

std::vector<qint64> CategoryCursor::fetchIds()
{
    const std::vector<int> keys = categories_.keys();
    return {keys.begin(), keys.end()};
}

bool CategoryCursor::readRecord(qint64 id)
{
    const std::optional<Category> found = categories_.find(int(id));
    if (!found)
        return false;
    record_ = *found;
    return true;
}

void CategoryCursor::resetRecord()
{
    record_ = {};
}

QVariant CategoryCursor::value(int column) const
{
    return textOf(record_, column);
}

void CategoryCursor::setValue(int column, const QVariant& value)
{
    textOf(record_, column) = value.toString();
}

qint64 CategoryCursor::insertRecord()
{
    // Trimming and storing work on a copy, so an insert that throws leaves record_ as the controls
    // set it; only a stored category, with its new key, replaces it.
    Category added = record_;
    for (QString* t : {&added.category, &added.title, &added.author, &added.course})
        *t = trimBlanks(*t);
    added.key = categories_.insert(added);
    record_ = added;
    return added.key;
}

void CategoryCursor::updateRecord()
{
    categories_.update(record_);
}

void CategoryCursor::removeRecord(qint64 id)
{
    categories_.remove(int(id));
}

} // namespace examora
