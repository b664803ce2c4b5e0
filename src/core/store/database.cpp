#include "core/store/database.h"

#include "core/error.h"
#include "core/store/connection.h"
#include "core/store/schema.h"

#include <QFileInfo>

#include <algorithm>

namespace examora
{

namespace
{

// Text equality, ordering and DISTINCT ignore letter case for every alphabet, not only ASCII.
// The data file declares its name columns COLLATE NOCASE, which any SQLite tool can read; the
// program's connections give that collation full Unicode case folding.
int compareIgnoringCase(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    const auto* left = static_cast<const unsigned char*>(a);
    const auto* right = static_cast<const unsigned char*>(b);
    const int common = std::min(lengthA, lengthB);
    for (int i = 0; i < common; ++i) {
        const unsigned char l = left[i];
        const unsigned char r = right[i];
        if (l >= 0x80 || r >= 0x80) {
            // Outside ASCII: fold both texts with Unicode case folding.
            return QString::fromUtf8(reinterpret_cast<const char*>(left), lengthA)
                .compare(QString::fromUtf8(reinterpret_cast<const char*>(right), lengthB),
                         Qt::CaseInsensitive);
        }
        const int fl = (l >= 'A' && l <= 'Z') ? l + 32 : l;
        const int fr = (r >= 'A' && r <= 'Z') ? r + 32 : r;
        if (fl != fr)
            return fl - fr;
    }
    return lengthA - lengthB;
}

Error fileNotFound(const QString& path)
{
    return Error(ErrorNumber::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
}

// A file with every table but not every column would fail only when that column is first used.
void checkColumns(Connection& connection, const TableDef& table)
{
    auto stmt = connection.prepare("SELECT name FROM pragma_table_info(?)");
    stmt.bind({table.name});
    QStringList present;
    while (stmt.step())
        present << stmt.column(0).toString();
    for (const ColumnDef& c : table.columns)
        if (!present.contains(c.name, Qt::CaseInsensitive))
            throw Error(ErrorNumber::NotADatabase,
                        QStringLiteral("Unrecognized database format: the table '%1' has no "
                                       "column '%2'.")
                            .arg(table.name, c.name));
}

} // namespace

Database::Database(std::shared_ptr<Connection> c, QString path)
    : connection_(std::move(c)), path_(std::move(path))
{
}

Database::~Database()
{
    close();
}

std::shared_ptr<Connection> Database::connect(const QString& path, int flags)
{
    sqlite3* db = nullptr;
    // A connection belongs to the thread that opened it: it needs none of SQLite's own locking.
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    auto c = Connection::create(db);
    if (rc != SQLITE_OK)
        throw c->lastError(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // Registered for UTF-8, the data file's own encoding, so it takes the built-in's place.
    sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, compareIgnoringCase);
    c->prepare("PRAGMA foreign_keys = ON").run();
    // Deleted rows are still blanked inside the pages that stay in use, but pages freed whole
    // (emptying the scratch tables of every exam) are not written again just to zero them: the
    // compaction at every start drops them anyway.
    c->prepare("PRAGMA secure_delete = FAST").run();
    return c;
}

void Database::checkTables()
{
    auto stmt = connection_->prepare("SELECT name FROM sqlite_schema WHERE type = 'table'");
    QStringList present;
    while (stmt.step())
        present << stmt.column(0).toString();
    for (const TableDef& t : allTables())
        if (!present.contains(t.name, Qt::CaseInsensitive))
            throw Error(ErrorNumber::NotADatabase, QStringLiteral("Unrecognized database format."));
    for (const TableDef& t : allTables())
        checkColumns(*connection_, t);
}

std::unique_ptr<Database> Database::open(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw fileNotFound(path);
    std::unique_ptr<Database> db(new Database(connect(path, SQLITE_OPEN_READWRITE), path));
    db->checkTables();
    // Room for the pages of a whole exam's selection: copying a bank's questions into the
    // scratch table in MODIFIED order reads them out of the file's order, which a small cache
    // turns into a read of the file for every row.
    db->connection_->prepare("PRAGMA cache_size = -65536").run();
    return db;
}

std::unique_ptr<Database> Database::create(const QString& path)
{
    if (QFileInfo::exists(path))
        throw Error(ErrorNumber::FileAlreadyExists, QStringLiteral("File already exists"));
    std::unique_ptr<Database> db(
        new Database(connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), path));
    Transaction tx(*db);
    for (const QString& statement : schemaStatements())
        db->execute(statement);
    tx.commit();
    return db;
}

void Database::compact(const QString& from, const QString& to)
{
    if (QFileInfo::exists(to))
        throw Error(ErrorNumber::FileAlreadyExists, QStringLiteral("File already exists"));
    // A connection of its own, with SQLite's own cache: the copy reads the file once, in order.
    if (!QFileInfo(from).isFile())
        throw fileNotFound(from);
    std::unique_ptr<Database> db(new Database(connect(from, SQLITE_OPEN_READWRITE), from));
    db->checkTables();
    auto stmt = db->connection_->prepare("VACUUM INTO ?");
    stmt.bind({to});
    stmt.run();
}

void Database::close()
{
    if (connection_)
        connection_->close();
}

bool Database::isOpen() const
{
    return connection_ && connection_->isOpen();
}

int Database::execute(const QString& sql, const QVariantList& values)
{
    auto stmt = connection_->prepare(sql);
    stmt.bind(values);
    stmt.run();
    return sqlite3_changes(connection_->handle());
}

Statement Database::prepare(const QString& sql)
{
    return connection_->prepare(sql);
}

qint64 Database::lastInsertId() const
{
    connection_->ensureOpen();
    return sqlite3_last_insert_rowid(connection_->handle());
}

int Database::changes() const
{
    connection_->ensureOpen();
    return sqlite3_changes(connection_->handle());
}

Database::Transaction::Transaction(Database& db) : db_(db)
{
    db_.execute("SAVEPOINT examora");
}

Database::Transaction::~Transaction()
{
    if (done_ || !db_.isOpen())
        return;
    try {
        db_.execute("ROLLBACK TO examora");
        db_.execute("RELEASE examora");
    } catch (const Error&) {
        // The connection is already gone; SQLite rolls back what it never committed.
    }
}

void Database::Transaction::commit()
{
    db_.execute("RELEASE examora");
    done_ = true;
}

} // namespace examora
