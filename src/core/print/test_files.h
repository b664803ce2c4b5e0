#pragma once

#include "core/print/replace_together.h"
#include "core/print/test_texts.h"

#include <QString>

namespace examora
{

class Database;

// The printed test and its answer key, test.txt and key.txt in the bank's folder.
QString test_file(const QString& bankFolder);
QString key_file(const QString& bankFolder);

// Writes the test and the answer key of the exam in OUT_BIN beside the bank, reading the exam
// once. An empty exam throws 3021 before any file is touched. The two files are replaced
// together (replace_together): after any failure both are as they were, and the failing step's
// error is thrown.
void save_test_and_key(Database& store, const QString& bankFolder, const TestHeadings& headings,
                       const ReplaceHook& hook = {});

} // namespace examora
