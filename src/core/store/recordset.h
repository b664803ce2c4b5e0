#pragma once

#include "core/store/schema.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

namespace examora
{

class Connection;

// A cursor over rows of the store, positioned on one row at a time. An updatable cursor keeps
// the row ids of its rows from the moment it opens and reads a row's values only when it is
// visited, so its order is stable, its count exact at once, and rows added through it come last.
// Moving, reading, editing or deleting without a current row throws 3021.
class Recordset
{
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool eof() const;
    bool bof() const;
    bool hasCurrent() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int recordCount() const;

    QStringList columnNames() const;
    // The current row's value of a column, by name in any letter case or by 0-based position.
    QVariant value(const QString& column) const;
    QVariant value(int position) const;

    void edit();
    void addNew();
    // Sets a column of the row being edited or added; throws 3421 when the value does not fit.
    void setValue(const QString& column, const QVariant& value);
    void setValue(int position, const QVariant& value);
    void update();
    void cancelUpdate();
    // Deletes the current row; the cursor then has no current row until it moves.
    void remove();
    void close();

    bool isUpdatable() const { return table_ != nullptr; }

private:
    friend class Database;
    enum class Mode { None, Edit, Add };

    Recordset() = default;
    static std::unique_ptr<Recordset> keyset(std::shared_ptr<Connection> c, const TableDef* table,
                                             const QString& idQuery, const QVariantList& values);
    static std::unique_ptr<Recordset> snapshot(std::shared_ptr<Connection> c, const QString& sql,
                                               const QVariantList& values);

    int columnIndex(const QString& name) const;
    void indexNames();
    void checkOpen() const;
    void requireCurrent() const;
    const QVector<QVariant>& currentRow() const;
    void leaveEdit();

    std::shared_ptr<Connection> connection_;
    const TableDef* table_ = nullptr; // set for updatable cursors
    QStringList names_;
    QHash<QString, int> index_; // each name as written, in upper and in lower case
    std::vector<const ColumnDef*> defs_;

    std::vector<qint64> ids_;             // updatable: the row ids, in cursor order
    std::vector<QVector<QVariant>> rows_; // read-only: the rows themselves
    qsizetype pos_ = -1;                  // -1 before the first row, size() after the last
    bool currentDeleted_ = false;
    bool closed_ = false;

    mutable QVector<QVariant> cache_;
    mutable qsizetype cachePos_ = -2;
    mutable qint64 cacheChanges_ = -1; // the connection's change count when cache_ was read

    Mode mode_ = Mode::None;
    QVector<QVariant> buffer_;
    QVector<bool> dirty_;
};

} // namespace examora
