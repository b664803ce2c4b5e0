/*
 * Implements a cursor in two forms, told apart by table_. keyset() collects row ids and lets
 * currentRow() fetch a row when it is visited; snapshot() reads the whole result at once and
 * leaves table_ null, which makes the cursor read-only. Changes go through a buffer: edit() or
 * addNew() fills it, setValue() alters it and marks the column dirty, and update() writes the
 * dirty columns. Moving, cancelling or closing drops the buffer unwritten. pos_ and
 * currentDeleted_ together decide whether there is a current row.
 */
#include "core/store/recordset.h"

#include "core/error.h"
#include "core/store/connection.h"
#include "core/store/value.h"

namespace examora
{

Recordset::~Recordset() = default;

std::unique_ptr<Recordset> Recordset::keyset(std::shared_ptr<Connection> c, const TableDef* table,
                                             const QString& idQuery, const QVariantList& values)
{
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<Recordset> rs(new Recordset);
    rs->connection_ = std::move(c);
    rs->table_ = table;
    {
        // Prepared only to learn the column names and never stepped, so its parameter needs no
        // value. A column that the table definition lacks gets a null entry, which keeps defs_ in
        // step with names_.
        auto columns =
            rs->connection_->prepare("SELECT * FROM " + table->name + " WHERE rowid = ?");
        for (int i = 0; i < columns.columnCount(); ++i) {
            rs->names_ << columns.columnName(i);
            const int at = table->indexOf(rs->names_.last());
            rs->defs_.push_back(at < 0 ? nullptr : &table->columns[size_t(at)]);
        }
    }
    rs->indexNames();
    // The query must give the row id as its first column; its order becomes the order of the
    // cursor.
    auto ids = rs->connection_->prepare(idQuery);
    ids.bind(values);
    while (ids.step())
        rs->ids_.push_back(sqlite3_column_int64(ids.raw(), 0));
    rs->pos_ = rs->ids_.empty() ? -1 : 0;
    return rs;
}

std::unique_ptr<Recordset> Recordset::snapshot(std::shared_ptr<Connection> c, const QString& sql,
                                               const QVariantList& values)
{
    std::unique_ptr<Recordset> rs(new Recordset);
    rs->connection_ = std::move(c);
    auto stmt = rs->connection_->prepare(sql);
    stmt.bind(values);
    for (int i = 0; i < stmt.columnCount(); ++i) {
        rs->names_ << stmt.columnName(i);
        const ColumnDef* def = nullptr;
        // SQLite names the table and column a result column was taken from, even when AS renames
        // it. An expression such as count(*) has neither, so its definition stays null.
        const char* table = sqlite3_column_table_name(stmt.raw(), i);
        const char* origin = sqlite3_column_origin_name(stmt.raw(), i);
        if (table && origin) {
            if (const TableDef* t = findTable(QString::fromUtf8(table))) {
                const int at = t->indexOf(QString::fromUtf8(origin));
                if (at >= 0)
                    def = &t->columns[size_t(at)];
            }
        }
        rs->defs_.push_back(def);
    }
    rs->indexNames();
    // The rows are converted and copied now, so later changes in the store do not show in this
    // cursor.
    while (stmt.step()) {
        QVector<QVariant> row;
        row.reserve(stmt.columnCount());
        for (int i = 0; i < stmt.columnCount(); ++i)
            row << fromStored(rs->defs_[size_t(i)], stmt.column(i));
        rs->rows_.push_back(std::move(row));
    }
    rs->pos_ = rs->rows_.empty() ? -1 : 0;
    return rs;
}

int Recordset::recordCount() const
{
    checkOpen();
    return int(table_ ? ids_.size() : rows_.size());
}

bool Recordset::eof() const
{
    // An empty cursor is at both ends at once: eof() and bof() are then both true, whatever pos_
    // holds.
    const qsizetype n = recordCount();
    return n == 0 || pos_ >= n;
}

bool Recordset::bof() const
{
    return recordCount() == 0 || pos_ < 0;
}

bool Recordset::hasCurrent() const
{
    // closed_ is tested first because recordCount() throws on a closed cursor. currentDeleted_ is
    // needed because after remove() pos_ already points at the row that followed.
    return !closed_ && !currentDeleted_ && pos_ >= 0 && pos_ < recordCount();
}

void Recordset::checkOpen() const
{
    if (closed_)
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("Object invalid or no longer set."));
    connection_->ensureOpen();
}

void Recordset::requireCurrent() const
{
    checkOpen();
    if (!hasCurrent())
        throw Error::noCurrentRecord();
}

// Drops pending changes without writing them; the moves call it too, so an edit not yet passed to
// update() is lost when the cursor moves.
void Recordset::leaveEdit()
{
    mode_ = Mode::None;
    buffer_.clear();
    dirty_.clear();
}

void Recordset::moveFirst()
{
    if (recordCount() == 0)
        throw Error::noCurrentRecord();
    leaveEdit();
    pos_ = 0;
    currentDeleted_ = false;
}

void Recordset::moveLast()
{
    if (recordCount() == 0)
        throw Error::noCurrentRecord();
    leaveEdit();
    pos_ = recordCount() - 1;
    currentDeleted_ = false;
}

void Recordset::moveNext()
{
    const qsizetype n = recordCount();
    if (currentDeleted_) {
        // The rows after the deleted one moved up into its place.
        currentDeleted_ = false;
        // pos_ stays. With ids 10, 20, 30 and 20 deleted at position 1, position 1 now holds 30,
        // the next row. Had 30 been deleted at position 2, pos_ would equal the new count, which
        // is the end.
        leaveEdit();
        return;
    }
    if (n == 0 || pos_ >= n)
        throw Error::noCurrentRecord();
    leaveEdit();
    ++pos_;
}

void Recordset::movePrevious()
{
    const qsizetype n = recordCount();
    if (currentDeleted_) {
        currentDeleted_ = false;
        leaveEdit();
        // The row before the deleted one did not shift, so one step back is right: from position 1
        // to 0. If the first row was deleted, pos_ becomes -1 and bof() holds.
        --pos_;
        return;
    }
    if (n == 0 || pos_ < 0)
        throw Error::noCurrentRecord();
    leaveEdit();
    --pos_;
}

QStringList Recordset::columnNames() const
{
    return names_;
}

// Each name is entered in three spellings so that the usual lookups need one hash access.
// columnIndex() scans for the others: "Question" misses the entries "QUESTION" and "question" and
// is found by the scan.
void Recordset::indexNames()
{
    for (int i = 0; i < names_.size(); ++i)
        for (const QString& n : {names_[i], names_[i].toUpper(), names_[i].toLower()})
            index_.insert(n, i);
}

int Recordset::columnIndex(const QString& name) const
{
    const auto found = index_.constFind(name);
    if (found != index_.constEnd())
        return found.value();
    for (int i = 0; i < names_.size(); ++i)
        if (name.compare(names_[i], Qt::CaseInsensitive) == 0)
            return i;
    throw Error(ErrorNumber::ItemNotFound, QStringLiteral("Item not found in this collection."));
}

const QVector<QVariant>& Recordset::currentRow() const
{
    requireCurrent();
    if (!table_)
        return rows_[size_t(pos_)];
    // A statement run on the store (an UPDATE of many rows) may have changed the row since it
    // was read: any change on the connection makes the cached copy stale.
    const sqlite3_int64 changes = sqlite3_total_changes64(connection_->handle());
    // The cached row serves only while the position and the connection's change count are both the
    // same as when it was read. Reading a row's columns one after another thus takes one SELECT.
    if (cachePos_ != pos_ || cache_.isEmpty() || cacheChanges_ != changes) {
        auto stmt = connection_->prepare("SELECT * FROM " + table_->name + " WHERE rowid = ?");
        stmt.bind({QVariant(qlonglong(ids_[size_t(pos_)]))});
        // The id list is not told of rows deleted by other statements, so a listed row may be gone
        // by the time it is visited.
        if (!stmt.step())
            throw Error(ErrorNumber::RecordDeleted, QStringLiteral("Record is deleted."));
        QVector<QVariant> row;
        row.reserve(stmt.columnCount());
        for (int i = 0; i < stmt.columnCount(); ++i)
            row << fromStored(defs_[size_t(i)], stmt.column(i));
        cache_ = std::move(row);
        cachePos_ = pos_;
        cacheChanges_ = changes;
    }
    return cache_;
}

QVariant Recordset::value(const QString& column) const
{
    return value(columnIndex(column));
}

QVariant Recordset::value(int position) const
{
    checkOpen();
    if (position < 0 || position >= names_.size())
        throw Error(ErrorNumber::ItemNotFound,
                    QStringLiteral("Item not found in this collection."));
    // During an edit or addition the buffer answers, so callers see the values they have set. In a
    // new row, columns not yet set read as null.
    if (mode_ != Mode::None)
        return buffer_[position];
    return currentRow()[position];
}

void Recordset::edit()
{
    if (!table_)
        throw Error(ErrorNumber::ReadOnly,
                    QStringLiteral("Cannot update.  Database or object is read-only."));
    requireCurrent();
    // Starts from the values in the store, so columns that are not set still read correctly. No
    // column is dirty yet, and update() would write nothing.
    buffer_ = currentRow();
    dirty_ = QVector<bool>(names_.size(), false);
    mode_ = Mode::Edit;
}

void Recordset::addNew()
{
    checkOpen();
    if (!table_)
        throw Error(ErrorNumber::ReadOnly,
                    QStringLiteral("Cannot update.  Database or object is read-only."));
    // Needs no current row and leaves pos_ alone: the new row has no place in the cursor until
    // update() inserts it.
    buffer_ = QVector<QVariant>(names_.size());
    dirty_ = QVector<bool>(names_.size(), false);
    mode_ = Mode::Add;
}

void Recordset::setValue(const QString& column, const QVariant& value)
{
    setValue(columnIndex(column), value);
}

void Recordset::setValue(int position, const QVariant& value)
{
    checkOpen();
    if (mode_ == Mode::None)
        throw Error(ErrorNumber::UpdateWithoutEdit,
                    QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    if (position < 0 || position >= names_.size())
        throw Error(ErrorNumber::ItemNotFound,
                    QStringLiteral("Item not found in this collection."));
    const ColumnDef* def = defs_[size_t(position)];
    // The value is converted to its stored form and back, so the buffer reads as the row will read
    // after update(). A value that does not fit throws here, before the buffer or the dirty mark
    // changes.
    const QVariant stored = def ? toStored(*def, value) : value;
    buffer_[position] = def ? fromStored(def, stored) : stored;
    dirty_[position] = true;
}

void Recordset::update()
{
    checkOpen();
    if (mode_ == Mode::None)
        throw Error(ErrorNumber::UpdateWithoutEdit,
                    QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    QStringList columns;
    QVariantList values;
    // Only columns that were set are written. In an edit the others keep what the store holds; in
    // an addition they get the table's defaults.
    for (int i = 0; i < names_.size(); ++i) {
        if (!dirty_[i])
            continue;
        columns << "\"" + names_[i] + "\"";
        const ColumnDef* def = defs_[size_t(i)];
        values << (def ? toStored(*def, buffer_[i]) : buffer_[i]);
    }
    if (mode_ == Mode::Edit) {
        requireCurrent();
        if (!columns.isEmpty()) {
            QStringList sets;
            for (const QString& c : std::as_const(columns))
                sets << c + " = ?";
            auto stmt = connection_->prepare("UPDATE " + table_->name + " SET " + sets.join(", ") +
                                             " WHERE rowid = ?");
            // The id is appended last because its mark follows the SET list. Two dirty columns
            // give SET "A" = ?, "B" = ? WHERE rowid = ?, with the id as the third value.
            values << QVariant(qlonglong(ids_[size_t(pos_)]));
            stmt.bind(values);
            stmt.run();
        }
    } else {
        // SQL has no INSERT with an empty column list, so a row with nothing set takes the DEFAULT
        // VALUES form.
        const QString sql =
            columns.isEmpty()
                ? "INSERT INTO " + table_->name + " DEFAULT VALUES"
                : "INSERT INTO " + table_->name + " (" + columns.join(", ") + ") VALUES (" +
                      QStringList(columns.size(), QStringLiteral("?")).join(", ") + ")";
        auto stmt = connection_->prepare(sql);
        stmt.bind(values);
        stmt.run();
        // Read directly after the insert, before another one on the connection can replace it.
        // Appending puts the new row last in the cursor.
        ids_.push_back(sqlite3_last_insert_rowid(connection_->handle()));
        if (pos_ < 0)
            pos_ = 0; // the first row of a cursor that was empty
    }
    // pos_ never takes the value -2, so the next read fetches the row again. When a statement
    // throws, this point is not reached: the mode and the buffer remain, and the caller can
    // correct a value or cancel.
    cachePos_ = -2;
    leaveEdit();
}

void Recordset::cancelUpdate()
{
    leaveEdit();
}

void Recordset::remove()
{
    if (!table_)
        throw Error(ErrorNumber::ReadOnly,
                    QStringLiteral("Cannot update.  Database or object is read-only."));
    requireCurrent();
    leaveEdit();
    auto stmt = connection_->prepare("DELETE FROM " + table_->name + " WHERE rowid = ?");
    stmt.bind({QVariant(qlonglong(ids_[size_t(pos_)]))});
    stmt.run();
    // Erased only after the DELETE has run, so a failure leaves the list whole. pos_ is kept and
    // currentDeleted_ set, the state from which moveNext() and movePrevious() find the neighbours.
    ids_.erase(ids_.begin() + pos_);
    currentDeleted_ = true;
    cachePos_ = -2;
}

void Recordset::close()
{
    // From here on checkOpen() throws, while hasCurrent() simply returns false. The column names
    // are kept, so columnNames() still answers.
    closed_ = true;
    ids_.clear();
    rows_.clear();
    cache_.clear();
    leaveEdit();
}

} // namespace examora
