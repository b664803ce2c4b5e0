/*
 * Reads a whole statement into memory and converts its values by the schema's column types. The
 * constructor first finds the definition behind each result column, then steps through the rows
 * and passes each value with its definition to inProgramForm(). Later reads touch only this copy,
 * through the current position.
 */
#include "rows.h"

#include "core/error.h"
#include "core/store/schema.h"

#include <QDateTime>

namespace examora::test
{

namespace
{

// The format MODIFIED is stored in.
const QString kDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// Null is settled first, since toInt() or toString() would turn it into 0 or an empty text. A
// result without a definition, such as a COUNT, keeps its stored form.
QVariant inProgramForm(const ColumnDef* column, const Statement& row, int i)
{
    if (row.isNull(i))
        return {};
    const QVariant stored = row.column(i);
    if (!column)
        return stored;
    switch (column->type) {
    case ColumnType::Text:
    case ColumnType::Memo:
        return stored.toString();
    case ColumnType::Boolean:
        return stored.toLongLong() != 0;
    case ColumnType::DateTime:
        return QDateTime::fromString(stored.toString(), kDateTime);
    default:
        return stored.toInt();
    }
}

} // namespace

Rows::Rows(Database& db, const QString& sql, const QVariantList& values)
{
    auto statement = db.prepare(sql);
    statement.bind(values);
    std::vector<const ColumnDef*> columns;
    for (int i = 0; i < statement.columnCount(); ++i) {
        names_ << statement.columnName(i);
        const ColumnDef* def = nullptr;
        const char* table = sqlite3_column_table_name(statement.raw(), i);
        const char* origin = sqlite3_column_origin_name(statement.raw(), i);
        // SQLite gives no table or origin name for an expression, and the schema may not know the
        // table; def then stays null.
        if (table && origin)
            if (const TableDef* t = findTable(QString::fromUtf8(table))) {
                const int at = t->indexOf(QString::fromUtf8(origin));
                if (at >= 0)
                    def = &t->columns[size_t(at)];
            }
        columns.push_back(def);
    }
    while (statement.step()) {
        QVariantList row;
        for (int i = 0; i < statement.columnCount(); ++i)
            row << inProgramForm(columns[size_t(i)], statement, i);
        rows_.push_back(row);
    }
}

// With two columns of the same name, the first one wins.
QVariant Rows::value(const QString& column) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(column, Qt::CaseInsensitive) == 0)
            return value(i);
    qFatal("no column %s", qPrintable(column));
}

QVariant Rows::value(int position) const
{
    if (eof())
        throw Error::noCurrentRecord();
    // A position outside the row gives an invalid QVariant, not an error.
    return rows_[at_].value(position);
}

} // namespace examora::test
