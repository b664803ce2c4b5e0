#pragma once

#include "core/error.h"

#include <QAbstractTableModel>
#include <optional>
#include <vector>

namespace examora
{

// The rows of one table as a record window browses them: the row ids in the window's order,
// fixed when the window opens, a row added coming last and a deleted row gone for good. The
// values of one row at a time are held, read from the store when the window shows that row; the
// window's controls are mapped onto the columns and the row is written back only on submit(). A
// new row is added at the end and stays out of the store until it is submitted.
class RecordModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Writes the row whose values were set (submit) or drops them (revert). A failed write keeps
    // the values as they were set and the error in lastError().
    bool submit() override;
    void revert() override;
    const std::optional<Error>& lastError() const { return lastError_; }

    // The stored rows, without a new one being added.
    int storedCount() const;
    // Reads the stored row at `row` (0-based) so that it can be shown; throws the store's error,
    // and a row that is gone from the store gives 3021.
    void load(int row);
    // The row whose values are held; -1 for none.
    int loadedRow() const { return loaded_; }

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
    explicit RecordModel(QObject* parent) : QAbstractTableModel(parent) {}

    // Fills the rows from the store; called by the derived model once it is built.
    void fetch();

    virtual std::vector<qint64> fetchIds() = 0;
    // Reads a stored record into the held values; false when it is gone.
    virtual bool readRecord(qint64 id) = 0;
    // Sets the held values to those of a new record.
    virtual void resetRecord() = 0;
    virtual QVariant value(int column) const = 0;
    virtual void setValue(int column, const QVariant& value) = 0;
    // Stores the held values as a new row and returns its id; or writes them over the stored row.
    virtual qint64 insertRecord() = 0;
    virtual void updateRecord() = 0;
    virtual void removeRecord(qint64 id) = 0;

private:
    std::vector<qint64> ids_; // 0 at the end while a new row is being added
    int loaded_ = -1;
    bool dirty_ = false;
    std::optional<Error> lastError_;
};

} // namespace examora
