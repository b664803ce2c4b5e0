#include "core/store/schema.h"

#include "core/exams/exam_tables.h"
#include "core/store/database.h"
#include "core/store/question_columns.h"

namespace examora
{

namespace
{

ColumnDef text(const char* name, int size)
{
    return {QString::fromLatin1(name), ColumnType::Text, size};
}
ColumnDef memo(const char* name)
{
    return {QString::fromLatin1(name), ColumnType::Memo};
}

// The question tables take their columns from the one list of a question's columns.
std::vector<ColumnDef> columnsOf(std::span<const QuestionColumn> columns)
{
    std::vector<ColumnDef> defs;
    for (const QuestionColumn& c : columns)
        defs.push_back({QString::fromLatin1(c.name), c.type, c.size});
    return defs;
}

std::vector<TableDef> makeTables()
{
    std::vector<TableDef> tables;
    tables.push_back({"CATEGORIES",
                      {{"KEY", ColumnType::Key},
                       text("CATEGORY", 100),
                       text("TITLE", 100),
                       text("AUTHOR", 100),
                       text("COURSE", 100)}});
    tables.push_back({"QUESTIONS", columnsOf(questionColumns())});
    tables.push_back({"TMP", columnsOf(contentColumns())});
    tables.push_back({"OUT_BIN", columnsOf(contentColumns())});
    tables.push_back({"script", {memo("program")}});
    return tables;
}

QString columnSql(const TableDef& table, const ColumnDef& c)
{
    const QString& n = c.name;
    switch (c.type) {
    case ColumnType::Key:
        return n + " INTEGER PRIMARY KEY AUTOINCREMENT";
    case ColumnType::Text:
        // Codes (answer letters, type, mark) compare exactly; names and prose ignore case.
        if (n == "ANSWER" || n == "QUESTION_TYPE" || n == "INCLUDE")
            return QStringLiteral("%1 TEXT CHECK (length(%1) <= %2)").arg(n).arg(c.size);
        return QStringLiteral("%1 TEXT COLLATE NOCASE CHECK (length(%1) <= %2)").arg(n).arg(c.size);
    case ColumnType::Memo:
        return n + " TEXT COLLATE NOCASE";
    case ColumnType::Integer:
        return QStringLiteral("%1 INTEGER CHECK (%1 BETWEEN -32768 AND 32767)").arg(n);
    case ColumnType::Long:
        if (table.name == "QUESTIONS" && n == "CAT_KEY")
            return n + " INTEGER REFERENCES CATEGORIES(KEY) ON DELETE CASCADE";
        return n + " INTEGER";
    case ColumnType::Boolean:
        return QStringLiteral("%1 INTEGER CHECK (%1 IN (0, 1))").arg(n);
    case ColumnType::DateTime:
        return n + " TEXT"; // "yyyy-MM-dd HH:mm:ss.zzz" sorts as it reads
    }
    return n;
}

} // namespace

int TableDef::indexOf(QStringView column) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (column.compare(columns[i].name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const std::vector<TableDef>& allTables()
{
    static const std::vector<TableDef> tables = makeTables();
    return tables;
}

const TableDef* findTable(QStringView name)
{
    for (const TableDef& t : allTables())
        if (name.compare(t.name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList schemaStatements()
{
    QStringList statements;
    for (const TableDef& t : allTables()) {
        QStringList cols;
        for (const ColumnDef& c : t.columns)
            cols << columnSql(t, c);
        statements << QStringLiteral("CREATE TABLE %1 (%2) STRICT").arg(t.name, cols.join(", "));
    }
    // The editor opens a category's questions in MODIFIED order; deletes cascade by CAT_KEY.
    statements << "CREATE INDEX QUESTIONS_BY_CATEGORY ON QUESTIONS (CAT_KEY, MODIFIED)";
    statements << upgradeStatements();
    return statements;
}

QStringList upgradeStatements()
{
    // An import finds a question the category already holds by the start of its text. The
    // index holds an expression of SQLite's own, compared exactly, so any SQLite tool that
    // changes the file keeps it in order.
    QStringList statements{QStringLiteral("CREATE INDEX IF NOT EXISTS QUESTIONS_BY_TEXT ON "
                                          "QUESTIONS (CAT_KEY, substr(QUESTION, 1, %1))")
                               .arg(kIndexedTextLength)};
    // The record of the exams given lives beside the bank's own tables.
    statements << examTableStatements();
    return statements;
}

void upgradeSchema(Database& store)
{
    Database::Transaction transaction(store);
    for (const QString& statement : upgradeStatements())
        store.execute(statement);
    transaction.commit();
}

} // namespace examora
