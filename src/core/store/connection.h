#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include <sqlite3.h>

namespace examora
{

class Error;

// One open SQLite connection with its cache of prepared statements. Shared by the store and its
// cursors, so that a cursor left open after the store was closed fails cleanly.
class Connection
{
public:
    explicit Connection(sqlite3* db) : db_(db) {}
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }
    void close();

    // A prepared statement, reset and with fresh bindings; reset again when the guard goes.
    class Statement
    {
    public:
        Statement(Connection& c, sqlite3_stmt* s) : connection_(&c), stmt_(s) {}
        Statement(Statement&& o) noexcept : connection_(o.connection_), stmt_(o.stmt_)
        {
            o.stmt_ = nullptr;
        }
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        void bind(const QVariantList& values);
        // Binds one value to a parameter (1-based); no value binds NULL.
        void bindNull(int parameter);
        void bindInteger(int parameter, qint64 value);
        void bindText(int parameter, const QString& value);
        void bindText(int parameter, const std::optional<QString>& value);
        // Steps once: true while a row is there.
        bool step();
        // Runs to completion, ignoring rows.
        void run();
        int columnCount() const { return sqlite3_column_count(stmt_); }
        QString columnName(int i) const;
        QVariant column(int i) const;
        // A column of the current row (0-based) in the form the program keeps it.
        bool isNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }
        qint64 integer(int i) const { return sqlite3_column_int64(stmt_, i); }
        std::optional<QString> text(int i) const;
        // The stored UTF-8 of a text column, valid until the next step; none without a value.
        std::optional<QByteArrayView> utf8(int i) const;
        sqlite3_stmt* raw() const { return stmt_; }

    private:
        Connection* connection_;
        sqlite3_stmt* stmt_;
    };

    Statement prepare(const QString& sql);
    Error lastError(int rc) const;
    void ensureOpen() const;

private:
    sqlite3* db_;
    QHash<QString, sqlite3_stmt*> cache_;
};

// Binds one program value to a statement parameter (1-based).
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value);

} // namespace examora
