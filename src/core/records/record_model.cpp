/*
 * Offers the row ids as a Qt table model in which only the held row has values. load() or
 * beginNew() chooses that row, setData() changes its values and marks them, and submit() stores
 * them through the derived class. Structural changes to ids_ are enclosed in the matching begin
 * and end calls, as Qt requires, so that attached views and mappers keep in step. An id of 0 in
 * the last place is the new row.
 */
#include "core/records/record_model.h"

#include <algorithm>

namespace examora
{

int RecordModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ids_.size());
}

QVariant RecordModel::data(const QModelIndex& index, int role) const
{
    // Rows other than the held one answer with nothing, since their values are not in memory;
    // load() must come before a view or mapper asks.
    if (!index.isValid() || index.row() != loaded_ ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return value(index.column());
}

bool RecordModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() != loaded_ || role != Qt::EditRole)
        return false;
    setValue(index.column(), value);
    // Every value set counts: a row left is written back whether or not it was changed.
    dirty_ = true;
    return true;
}

Qt::ItemFlags RecordModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable
                           : Qt::NoItemFlags;
}

bool RecordModel::submit()
{
    // With nothing marked or no row held there is nothing to write, and that counts as success. A
    // new row never given a value therefore stays out of the store.
    if (!dirty_ || loaded_ < 0)
        return true;
    try {
        if (ids_[size_t(loaded_)] == 0)
            ids_[size_t(loaded_)] = insertRecord();
        else
            updateRecord();
    } catch (const Error& e) {
        // The error is kept for lastError() instead of being thrown. dirty_ stays set, so another
        // submit() tries the same values again.
        lastError_ = e;
        return false;
    }
    dirty_ = false;
    lastError_.reset();
    return true;
}

void RecordModel::revert()
{
    // Only the mark goes: a submit() after this writes nothing, while the held values themselves
    // are left in place.
    dirty_ = false;
}

int RecordModel::storedCount() const
{
    return int(ids_.size()) - (hasNew() ? 1 : 0);
}

void RecordModel::load(int row)
{
    if (row < 0 || row >= storedCount())
        throw Error::noCurrentRecord();
    if (!readRecord(ids_[size_t(row)]))
        throw Error::noCurrentRecord();
    loaded_ = row;
    dirty_ = false;
}

int RecordModel::beginNew()
{
    if (!hasNew()) {
        // First and last are the same index, the one the row is about to take: with 4 rows it is
        // 4.
        beginInsertRows({}, int(ids_.size()), int(ids_.size()));
        ids_.push_back(0);
        endInsertRows();
    }
    resetRecord();
    loaded_ = int(ids_.size()) - 1;
    dirty_ = false;
    return loaded_;
}

bool RecordModel::hasNew() const
{
    return !ids_.empty() && ids_.back() == 0;
}

void RecordModel::dropNew()
{
    if (!hasNew())
        return;
    const int row = int(ids_.size()) - 1;
    beginRemoveRows({}, row, row);
    ids_.pop_back();
    endRemoveRows();
    if (loaded_ == row)
        loaded_ = -1;
    dirty_ = false;
}

void RecordModel::removeLoaded()
{
    if (loaded_ < 0 || loaded_ >= storedCount())
        throw Error::noCurrentRecord();
    // Deleting from the store comes before the views are told, so an error thrown here leaves
    // model and rows unchanged.
    removeRecord(ids_[size_t(loaded_)]);
    beginRemoveRows({}, loaded_, loaded_);
    ids_.erase(ids_.begin() + loaded_);
    endRemoveRows();
    loaded_ = -1;
    dirty_ = false;
}

void RecordModel::putBack(int row, qint64 id)
{
    // Limiting the row to storedCount() keeps a new row's 0 in the last place, where hasNew()
    // looks for it.
    row = std::clamp(row, 0, storedCount());
    beginInsertRows({}, row, row);
    ids_.insert(ids_.begin() + row, id);
    endInsertRows();
    if (loaded_ >= row)
        ++loaded_;
}

int RecordModel::refetch(int row)
{
    const qint64 id = row >= 0 && row < storedCount() ? ids_[size_t(row)] : 0;
    const bool adding = hasNew();
    const bool newHeld = adding && loaded_ == int(ids_.size()) - 1;
    beginResetModel();
    ids_ = fetchIds();
    if (adding)
        ids_.push_back(0);
    int found = 0;
    for (size_t i = 0; id != 0 && i < ids_.size(); ++i)
        if (ids_[i] == id)
            found = int(i) + 1;
    // The new row's values stay held; a stored row is read again when it is shown.
    loaded_ = newHeld ? int(ids_.size()) - 1 : -1;
    endResetModel();
    return found;
}

void RecordModel::fetch()
{
    beginResetModel();
    ids_ = fetchIds();
    loaded_ = -1;
    dirty_ = false;
    endResetModel();
}

} // namespace examora
