#pragma once

// Small question banks for tests, written straight into a data file.

#include "core/store/database.h"

#include <QString>
#include <QVariantMap>
#include <memory>

namespace examora::test
{

// Writes a data file without the sample category into `folder` and returns its path.
QString makeDataFile(const QString& folder,
                     const QString& engineText = QStringLiteral("' engine\r\n"));

// Opens the data file of `folder`.
std::unique_ptr<Database> openBank(const QString& folder);

int addCategory(Database& db, const QString& name, const QString& title = {},
                const QString& author = {}, const QString& course = {});

// A complete question row as the editor stores it: flags, type buttons and answer letters
// agree with `type` and `answer`; responses default to "Response A" ... "Response E".
QVariantMap questionRow(const QString& text, const QString& type = QStringLiteral("MC"),
                        const QString& answer = QStringLiteral("A"));

// A question row of `type` with A correct, for the search tests: the responses
// given replace the first ones, the explanation replaces "Because.", marked or not for exams.
QVariantMap searchableRow(const QString& text, const QString& type, bool marked,
                          const QStringList& responses = {}, const QString& explanation = {});

// Adds a row to QUESTIONS (or to any table with those columns) under category `key`; columns
// mapped to a null QVariant are left without a value.
void addQuestion(Database& db, int key, const QVariantMap& row,
                 const QString& table = QStringLiteral("QUESTIONS"));

// A bank as a release before Find kept it, without the search index: one category,
// "History", of `count` questions.
void writeOlderBank(const QString& folder, int count);

// A column of every row of a table or query, in cursor order.
QStringList columnOf(Database& db, const QString& sql, const QString& column);
int countOf(Database& db, const QString& sql, const QVariantList& values = {});

} // namespace examora::test
