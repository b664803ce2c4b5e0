#pragma once

#include "core/store/connection.h"

#include <QString>
#include <QVariantList>
#include <memory>

namespace examora
{

// A prepared statement of the store, kept and reused for the life of the connection.
using Statement = Connection::Statement;

// The open data file: the program-wide handle `store`.
class Database
{
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing data file for reading and writing. Throws 3024 when it is missing and
    // 3343 when it is not a data file of this program.
    static std::unique_ptr<Database> open(const QString& path);

    // Creates a new, empty data file with every table (the file must not exist yet).
    static std::unique_ptr<Database> create(const QString& path);

    // Writes a compacted copy of the data file at `from` to `to`, which must not exist yet.
    static void compact(const QString& from, const QString& to);

    void close();
    bool isOpen() const;

    // How long a statement waits for another program's lock on the file before it fails with
    // 3260; kBusyTimeoutMs unless set (tests that hold the file set a short one).
    static constexpr int kBusyTimeoutMs = 2000;
    void setBusyTimeout(int milliseconds);
    const QString& path() const { return path_; }

    // Runs a statement that returns no rows; values are bound to its ? parameters in order.
    // Returns the number of rows it changed.
    int execute(const QString& sql, const QVariantList& values = {});

    // A prepared statement, with no values bound yet; the repositories run their SQL through it.
    Statement prepare(const QString& sql);
    // The row id of the last row a statement of this store added, and how many rows the last
    // statement changed.
    qint64 lastInsertId() const;
    int changes() const;
    // The connection's SQLite handle, for what statements alone cannot do (an SQL function
    // that one task registers for its statements); null once closed.
    sqlite3* handle() const { return connection_ ? connection_->handle() : nullptr; }

    // Groups several changes into one; rolled back unless committed. Nests.
    class Transaction
    {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

    private:
        Database& db_;
        bool done_ = false;
    };

private:
    Database(std::shared_ptr<Connection> c, QString path);
    static std::shared_ptr<Connection> connect(const QString& path, int flags);
    void checkTables();

    std::shared_ptr<Connection> connection_;
    QString path_;
};

} // namespace examora
