/*
 * Reads and writes one value, the program column of the row with the lowest rowid, so that later
 * rows are neither returned nor changed.
 */
#include "core/store/script_repository.h"

#include "core/store/database.h"

namespace examora
{

std::optional<Text> ScriptRepository::program()
{
    auto row = store_.prepare(QStringLiteral("SELECT program FROM script ORDER BY rowid LIMIT 1"));
    if (!row.step())
        return std::nullopt;
    return row.text(0);
}

void ScriptRepository::setProgram(const QString& text)
{
    Database::Transaction tx(store_);
    auto update = store_.prepare(QStringLiteral(
        "UPDATE script SET program = ? WHERE rowid = (SELECT min(rowid) FROM script)"));
    update.bindText(1, text);
    update.run();
    // With an empty table min(rowid) is NULL, the comparison matches nothing and no row changes;
    // only then is a row inserted, in the same transaction.
    if (store_.changes() == 0) {
        auto insert = store_.prepare(QStringLiteral("INSERT INTO script (program) VALUES (?)"));
        insert.bindText(1, text);
        insert.run();
    }
    tx.commit();
}

} // namespace examora
