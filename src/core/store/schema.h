#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace examora
{

// How a column stores its values. Texts compare without regard to letter case; 16-bit integers
// keep the flags, booleans the question-type buttons, and date-times keep milliseconds.
enum class ColumnType { Key, Text, Memo, Integer, Long, Boolean, DateTime };

struct ColumnDef {
    QString name;
    ColumnType type;
    int size = 0; // the most characters a Text column takes
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;

    // Position of a column matched in any letter case, or -1.
    int indexOf(QStringView column) const;
};

// The five tables of the data file, in the order they are created.
const std::vector<TableDef>& allTables();

// The table matched in any letter case, or nullptr.
const TableDef* findTable(QStringView name);

// Statements that create every table and index of a new data file.
QStringList schemaStatements();

// How many characters of a question's text the index of texts holds: enough to tell nearly
// every two questions of a category apart, few enough to keep the index small.
inline constexpr int kIndexedTextLength = 64;

// Statements that bring a data file of an earlier release up to this one's indexes and tables
// (the record of the exams given), each doing nothing where the file has it already. The five
// tables keep their columns.
QStringList upgradeStatements();

class Database;
// Runs the upgrade statements in one transaction.
void upgradeSchema(Database& store);

} // namespace examora
