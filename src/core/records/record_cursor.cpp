/*
 * Keeps the list of row ids and which one is held, and leaves the values and the store to the
 * derived class. An id of 0 in the last place stands for a new row, and hasNew(), storedCount()
 * and write() all rest on that. A row has to be held, by load() or beginNew(), before write() has
 * an effect.
 */
#include "core/records/record_cursor.h"

#include "core/error.h"

#include <algorithm>

namespace examora
{

int RecordCursor::storedCount() const
{
    return int(ids_.size()) - (hasNew() ? 1 : 0);
}

int RecordCursor::rowOf(qint64 id) const
{
    const auto found = std::find(ids_.begin(), ids_.begin() + storedCount(), id);
    return id != 0 && found != ids_.begin() + storedCount() ? int(found - ids_.begin()) : -1;
}

void RecordCursor::load(int row)
{
    if (row < 0 || row >= storedCount())
        throw Error::noCurrentRecord();
    if (!readRecord(ids_[size_t(row)]))
        throw Error::noCurrentRecord();
    loaded_ = row;
}

void RecordCursor::write()
{
    if (loaded_ < 0)
        return;
    // The returned id replaces the 0, which alone turns the new row into a stored one. If
    // insertRecord() throws, the 0 stays and the next write() inserts again.
    if (ids_[size_t(loaded_)] == 0)
        ids_[size_t(loaded_)] = insertRecord();
    else
        updateRecord();
}

int RecordCursor::beginNew()
{
    if (!hasNew())
        ids_.push_back(0);
    resetRecord();
    loaded_ = int(ids_.size()) - 1;
    return loaded_;
}

bool RecordCursor::hasNew() const
{
    return !ids_.empty() && ids_.back() == 0;
}

void RecordCursor::dropNew()
{
    if (!hasNew())
        return;
    ids_.pop_back();
    if (loaded_ == int(ids_.size()))
        loaded_ = -1;
}

void RecordCursor::removeLoaded()
{
    if (loaded_ < 0 || loaded_ >= storedCount())
        throw Error::noCurrentRecord();
    // The store goes first: when it throws, the row is still listed and still held.
    removeRecord(ids_[size_t(loaded_)]);
    ids_.erase(ids_.begin() + loaded_);
    loaded_ = -1;
}

void RecordCursor::putBack(int row, qint64 id)
{
    // The upper limit is storedCount(), so the row lands before a new one and the 0 stays last.
    // With row 3 held, putting one back at 1 moves the held row to 4.
    row = std::clamp(row, 0, storedCount());
    ids_.insert(ids_.begin() + row, id);
    if (loaded_ >= row)
        ++loaded_;
}

int RecordCursor::refetch(int row)
{
    const qint64 id = row >= 0 && row < storedCount() ? ids_[size_t(row)] : 0;
    const bool adding = hasNew();
    const bool newHeld = adding && loaded_ == int(ids_.size()) - 1;
    ids_ = fetchIds();
    if (adding)
        ids_.push_back(0);
    int found = 0;
    // If the id was 7 and the fetched ids are 5, 6, 7, the result is 3. An id of 0 skips the
    // search, so the new row is never reported as found.
    for (size_t i = 0; id != 0 && i < ids_.size(); ++i)
        if (ids_[i] == id)
            found = int(i) + 1;
    // The new row's values stay held; a stored row is read again when it is shown.
    loaded_ = newHeld ? int(ids_.size()) - 1 : -1;
    return found;
}

void RecordCursor::fetch()
{
    ids_ = fetchIds();
    loaded_ = -1;
}

} // namespace examora
