#include "core/store/connection.h"

#include "core/error.h"
#include "core/store/value.h"

namespace examora
{

std::shared_ptr<Connection> Connection::create(sqlite3* db)
{
    return std::shared_ptr<Connection>(new Connection(db));
}

Connection::~Connection()
{
    close();
}

void Connection::close()
{
    if (!db_)
        return;
    for (sqlite3_stmt* s : std::as_const(cache_))
        sqlite3_finalize(s);
    cache_.clear();
    // A handle a statement still holds keeps SQLite's connection until that statement goes.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Connection::release(const QString& sql, sqlite3_stmt* stmt)
{
    if (!db_) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (cache_.contains(sql))
        sqlite3_finalize(stmt); // a second handle of SQL that is cached already
    else
        cache_.insert(sql, stmt);
}

void Connection::ensureOpen() const
{
    if (!db_)
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("Object invalid or no longer set."));
}

Connection::Statement Connection::prepare(const QString& sql)
{
    ensureOpen();
    if (sqlite3_stmt* cached = cache_.take(sql))
        return Statement(shared_from_this(), sql, cached);
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare16_v3(db_, sql.utf16(), int(sql.size() * sizeof(char16_t)),
                                        SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK)
        throw lastError(rc);
    return Statement(shared_from_this(), sql, stmt);
}

// The store's failures carry SQLite's own description; the number says what kind of failure
// it was, so that the program can tell apart the few it handles.
Error Connection::lastError(int rc) const
{
    const QString message =
        db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    const int extended = db_ ? sqlite3_extended_errcode(db_) : rc;
    switch (extended) {
    case SQLITE_CONSTRAINT_DATATYPE:
        return Error(ErrorNumber::DataTypeConversion, message);
    case SQLITE_CONSTRAINT_CHECK:
        return Error(ErrorNumber::FieldTooSmall, message);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return Error(ErrorNumber::RelatedRecordRequired, message);
    default:
        break;
    }
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Error(ErrorNumber::NotADatabase, message);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Error(ErrorNumber::Locked, message);
    case SQLITE_READONLY:
        return Error(ErrorNumber::ReadOnly, message);
    case SQLITE_FULL:
        return Error(ErrorNumber::StoreDiskFull, message);
    case SQLITE_IOERR:
        return Error(ErrorNumber::DiskError, message);
    default:
        return Error(ErrorNumber::Reserved, message);
    }
}

Connection::Statement::~Statement()
{
    if (stmt_)
        connection_->release(sql_, stmt_);
}

void Connection::Statement::bind(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        bindValue(stmt_, i + 1, values[i]);
}

void Connection::Statement::bindNull(int parameter)
{
    sqlite3_bind_null(stmt_, parameter);
}

void Connection::Statement::bindInteger(int parameter, qint64 value)
{
    sqlite3_bind_int64(stmt_, parameter, value);
}

void Connection::Statement::bindReal(int parameter, double value)
{
    sqlite3_bind_double(stmt_, parameter, value);
}

void Connection::Statement::bindText(int parameter, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    sqlite3_bind_text(stmt_, parameter, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void Connection::Statement::bindText(int parameter, const std::optional<QString>& value)
{
    if (value)
        bindText(parameter, *value);
    else
        bindNull(parameter);
}

std::optional<QByteArrayView> Connection::Statement::utf8(int i) const
{
    // The data file keeps its texts in UTF-8: read them as they are stored. A column without a
    // value gives no text at all.
    // The value's text and its length through one look-up of the column. SQLite leaves the
    // value functions on a column's value unguarded by its mutex, which this connection does
    // without anyway: it is used by the thread that opened it only.
    sqlite3_value* value = sqlite3_column_value(stmt_, i);
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!p)
        return std::nullopt;
    return QByteArrayView(p, sqlite3_value_bytes(value));
}

std::optional<QString> Connection::Statement::text(int i) const
{
    const std::optional<QByteArrayView> stored = utf8(i);
    if (!stored)
        return std::nullopt;
    return QString::fromUtf8(*stored);
}

bool Connection::Statement::step()
{
    connection_->ensureOpen();
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error code of the connection is more precise than the one step returns.
    const Error e = connection_->lastError(sqlite3_extended_errcode(connection_->handle()));
    sqlite3_reset(stmt_);
    throw e;
}

void Connection::Statement::run()
{
    while (step()) {
    }
}

QString Connection::Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

QVariant Connection::Statement::column(int i) const
{
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_TEXT: {
        const void* p = sqlite3_column_text16(stmt_, i);
        const int bytes = sqlite3_column_bytes16(stmt_, i);
        return QVariant(QString(reinterpret_cast<const QChar*>(p), bytes / 2));
    }
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, i)),
                                   sqlite3_column_bytes(stmt_, i)));
    default:
        return QVariant();
    }
}

void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case QMetaType::QDateTime:
        bindValue(stmt, index,
                  value.toDateTime().toString(QString::fromLatin1(kStoredDateTimeFormat)));
        break;
    default: {
        const QString text = value.toString();
        sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * sizeof(char16_t)),
                            SQLITE_TRANSIENT);
        break;
    }
    }
}

} // namespace examora
