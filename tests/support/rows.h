#pragma once

// What a statement returns, read at once for a test's assertions: every row, each value in the
// program's form for its column (texts, whole numbers, booleans, date-times), a column without
// a value as a null QVariant. Columns are found by name in any letter case or by position.

#include "core/store/database.h"

#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

namespace examora::test
{

class Rows
{
public:
    Rows(Database& db, const QString& sql, const QVariantList& values = {});

    int recordCount() const { return int(rows_.size()); }
    bool eof() const { return at_ >= rows_.size(); }
    void moveFirst() { at_ = 0; }
    void moveNext() { ++at_; }
    void moveLast() { at_ = rows_.empty() ? 0 : rows_.size() - 1; }

    // A column of the current row; throws 3021 past the last row.
    QVariant value(const QString& column) const;
    QVariant value(int position) const;
    const QStringList& columnNames() const { return names_; }

private:
    QStringList names_;
    std::vector<QVariantList> rows_;
    size_t at_ = 0;
};

// The rows of a statement, as a cursor-like value to read them through.
inline std::unique_ptr<Rows> query(Database& db, const QString& sql,
                                   const QVariantList& values = {})
{
    return std::make_unique<Rows>(db, sql, values);
}

} // namespace examora::test
