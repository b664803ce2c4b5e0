/*
 * Runs the exam table statements in one transaction, so a bank gains all of their tables or none.
 */
#include "core/startup/schema_upgrade.h"

#include "core/exams/exam_tables.h"
#include "core/store/database.h"

namespace examora
{

void upgradeSchema(Database& store)
{
    Database::Transaction tx(store);
    for (const QString& statement : examTableStatements())
        store.execute(statement);
    tx.commit();
}

} // namespace examora
