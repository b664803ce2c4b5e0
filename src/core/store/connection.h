#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace examora
{

class Error;

// One open SQLite connection with its cache of prepared statements, made only as a shared
// object (create()). Every statement it hands out holds it, so the connection outlives what it
// hands out: a statement used after the connection was closed fails cleanly (3420) and frees
// its handle when it goes. A handle belongs to one statement at a time; preparing SQL whose
// cached handle is in use prepares another.
class Connection : public std::enable_shared_from_this<Connection>
{
public:
    static std::shared_ptr<Connection> create(sqlite3* db);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }
    // Closes the connection; statements still held keep it as a shell until they go.
    void close();

    // A prepared statement, reset and with fresh bindings, its handle its own until it goes;
    // then the handle is reset and goes back to the connection's cache.
    class Statement
    {
    public:
        Statement(std::shared_ptr<Connection> c, QString sql, sqlite3_stmt* s)
            : connection_(std::move(c)), sql_(std::move(sql)), stmt_(s)
        {
        }
        Statement(Statement&& o) noexcept
            : connection_(std::move(o.connection_)), sql_(std::move(o.sql_)), stmt_(o.stmt_)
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
        void bindReal(int parameter, double value);
        void bindText(int parameter, const QString& value);
        void bindText(int parameter, const std::optional<QString>& value);
        // Steps once: true while a row is there. Throws 3420 once the connection is closed.
        bool step();
        // Runs to completion, ignoring rows.
        void run();
        int columnCount() const { return sqlite3_column_count(stmt_); }
        QString columnName(int i) const;
        QVariant column(int i) const;
        // A column of the current row (0-based) in the form the program keeps it.
        bool isNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }
        qint64 integer(int i) const { return sqlite3_column_int64(stmt_, i); }
        double real(int i) const { return sqlite3_column_double(stmt_, i); }
        std::optional<QString> text(int i) const;
        // The stored UTF-8 of a text column, valid until the next step; none without a value.
        std::optional<QByteArrayView> utf8(int i) const;
        sqlite3_stmt* raw() const { return stmt_; }

    private:
        std::shared_ptr<Connection> connection_;
        QString sql_;
        sqlite3_stmt* stmt_;
    };

    Statement prepare(const QString& sql);
    Error lastError(int rc) const;
    void ensureOpen() const;

private:
    explicit Connection(sqlite3* db) : db_(db) {}
    // A statement's handle handed back: kept for the next statement of its SQL, or finalized.
    void release(const QString& sql, sqlite3_stmt* stmt);

    sqlite3* db_;
    QHash<QString, sqlite3_stmt*> cache_; // the handles no statement holds
};

// Binds one program value to a statement parameter (1-based).
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value);

} // namespace examora
