/*
 * Builds small data files and question rows for the tests and reads them back. The usual path is
 * makeDataFile(), openBank() on the same folder, addCategory() for a key, then addQuestion() with
 * a row from questionRow() or searchableRow(). A row is just a map from column name to value;
 * nothing reaches the database before addQuestion(), which keeps the columns the table has.
 */
#include "bank.h"

#include "core/search/search_index.h"
#include "core/startup/startup.h"
#include "core/store/category_repository.h"
#include "core/store/datafile.h"
#include "core/store/schema.h"
#include "rows.h"

namespace examora::test
{

QString makeDataFile(const QString& folder, const QString& engineText)
{
    // The same storePath() that openBank() uses, so the folder alone is enough to find the file
    // again.
    const QString path = storePath(folder);
    createDataFile(path, engineText, false);
    return path;
}

std::unique_ptr<Database> openBank(const QString& folder)
{
    return Database::open(storePath(folder));
}

int addCategory(Database& db, const QString& name, const QString& title, const QString& author,
                const QString& course)
{
    return CategoryRepository(db).insert({0, name, title, author, course});
}

QVariantMap questionRow(const QString& text, const QString& type, const QString& answer)
{
    QVariantMap row;
    row["QUESTION"] = text;
    row["ANSWER"] = answer;
    for (int i = 0; i < 5; ++i) {
        const QChar letter(u'A' + i);
        const bool trueFalse = type == "TF";
        // True/False fills A and B and leaves C to E empty; the other types get a text for all
        // five.
        row[QStringLiteral("RESPONSE") + letter] = trueFalse ? (i == 0   ? QStringLiteral("True")
                                                                : i == 1 ? QStringLiteral("False")
                                                                         : QString())
                                                             : QStringLiteral("Response ") + letter;
        // With the answer "AC", CHECK_A and CHECK_C are 1 and the other three 0.
        row[QStringLiteral("CHECK_") + letter] = answer.contains(letter) ? 1 : 0;
    }
    row["EXPLANATION"] = QStringLiteral("Because.");
    row["QUESTION_TYPE"] = type;
    row["INCLUDE"] = 1;
    row["opttfalse"] = type == "TF";
    row["optmchoice"] = type == "MC";
    row["optmanswer"] = type == "MA";
    return row;
}

QVariantMap searchableRow(const QString& text, const QString& type, bool marked,
                          const QStringList& responses, const QString& explanation)
{
    QVariantMap r = questionRow(text, type, QStringLiteral("A"));
    // Two responses replace A and B and leave "Response C" to "Response E" standing.
    for (int i = 0; i < responses.size(); ++i)
        r[QStringLiteral("RESPONSE") + QChar(u'A' + i)] = responses[i];
    // Set even when empty, so the default argument clears "Because." and a search cannot hit it by
    // accident.
    r["EXPLANATION"] = explanation;
    r["INCLUDE"] = marked ? 1 : 0;
    return r;
}

void addQuestion(Database& db, int key, const QVariantMap& row, const QString& table)
{
    const TableDef* def = findTable(table);
    QStringList columns;
    QVariantList values;
    // A CAT_KEY in the row wins over the key argument; a key of 0 stores null instead of a number.
    if (def->indexOf(u"CAT_KEY") >= 0 && !row.contains("CAT_KEY")) {
        columns << QStringLiteral("CAT_KEY");
        values << (key == 0 ? QVariant() : QVariant(key));
    }
    // Names the table does not have are dropped. Column and value are added in pairs, so the
    // question marks below line up with the values.
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        if (def->indexOf(it.key()) >= 0) {
            columns << it.key();
            values << it.value();
        }
    db.execute(QStringLiteral("INSERT INTO ") + def->name + QStringLiteral(" (") +
                   columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                   QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                   QLatin1Char(')'),
               values);
}

void writeOlderBank(const QString& folder, int count)
{
    makeDataFile(folder);
    auto db = openBank(folder);
    // The file is made in today's form first, then loses its index before any question is added.
    dropSearchIndex(*db);
    Database::Transaction tx(*db);
    const int key = addCategory(*db, QStringLiteral("History"));
    for (int i = 0; i < count; ++i)
        addQuestion(*db, key, questionRow(QStringLiteral("Treaty %1 of Westphalia").arg(i)));
    tx.commit();
}

QStringList columnOf(Database& db, const QString& sql, const QString& column)
{
    Rows rows(db, sql);
    QStringList values;
    for (; !rows.eof(); rows.moveNext()) {
        const QVariant v = rows.value(column);
        // Spelled out so that a test can tell a null from an empty text.
        values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    }
    return values;
}

int countOf(Database& db, const QString& sql, const QVariantList& values)
{
    // Counts the rows the query returns, so it must select the rows themselves: a SELECT COUNT(*)
    // would give 1.
    return Rows(db, sql, values).recordCount();
}

} // namespace examora::test
