#pragma once

namespace examora
{

class Database;

// Brings a bank made by an earlier release up to this one's tables: creates, in one
// transaction, every table added since (the record of the exams given) that the bank lacks.
// The five tables of the bank itself keep their columns. Safe to run on every open.
void upgradeSchema(Database& store);

} // namespace examora
