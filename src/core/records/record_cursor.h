#pragma once

#include <QVariant>
#include <vector>

namespace examora
{

// The rows of one table as a record window browses them: the row ids in the window's order,
// fixed when the window opens, a row added coming last and a deleted row gone for good. It
// holds the values of one row at a time, read from the store when the window shows that row;
// the window sets the values from its controls and writes the row back with write(). A new row
// is added at the end and stays out of the store until it is written.
class RecordCursor
{
public:
    virtual ~RecordCursor() = default;
    RecordCursor(const RecordCursor&) = delete;
    RecordCursor& operator=(const RecordCursor&) = delete;

    // The stored rows, without a new one being added.
    int storedCount() const;
    // Reads the stored row at `row` (0-based) into the held values; throws the store's error,
    // and a row that is gone from the store gives 3021. A failed read changes nothing.
    void load(int row);
    // The row whose values are held; -1 for none.
    int loadedRow() const { return loaded_; }
    // The store's id of the held row; 0 for none or a new row.
    qint64 loadedId() const { return loaded_ >= 0 ? ids_[size_t(loaded_)] : 0; }
    // The row (0-based) of the stored row `id`; -1 when it is not among the rows.
    int rowOf(qint64 id) const;

    // A held value by the derived cursor's column; no value reads as an invalid QVariant.
    virtual QVariant value(int column) const = 0;
    virtual void setValue(int column, const QVariant& value) = 0;

    // Writes the held row: a new row is stored and becomes the last stored row, a stored one is
    // written over. Does nothing while no row is held. A failed write throws the store's error
    // and keeps the values as they were set.
    void write();

    // Starts a new row at the end, with the values of a new record; returns its row.
    int beginNew();
    bool hasNew() const;
    void dropNew();

    // Deletes the held stored row from the store and from the rows; throws the store's error.
    void removeLoaded();
    // Puts the stored row `id` (a deleted row the store holds again) back among the rows at
    // `row`, where it was.
    void putBack(int row, qint64 id);

    // Reads the rows again from the store (after an import added some), keeping a new row being
    // added; returns the position (1-based) of the stored row `row` was, or 0 when it is gone.
    int refetch(int row);

protected:
    RecordCursor() = default;

    // Fills the rows from the store; called by the derived cursor once it is built.
    void fetch();

    virtual std::vector<qint64> fetchIds() = 0;
    // Reads a stored record into the held values; false when it is gone.
    virtual bool readRecord(qint64 id) = 0;
    // Sets the held values to those of a new record.
    virtual void resetRecord() = 0;
    // Stores the held values as a new row and returns its id; or writes them over the stored row.
    virtual qint64 insertRecord() = 0;
    virtual void updateRecord() = 0;
    virtual void removeRecord(qint64 id) = 0;

private:
    std::vector<qint64> ids_; // 0 at the end while a new row is being added
    int loaded_ = -1;
};

} // namespace examora
