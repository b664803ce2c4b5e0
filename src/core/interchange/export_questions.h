#pragma once

#include "core/interchange/interchange_format.h"
#include "core/interchange/interchange_report.h"
#include "core/interchange/progress.h"

#include <vector>

namespace examora
{

class Database;

// What to export: the questions of these categories (by key), or the marked questions of every
// category.
struct ExportChoice {
    std::vector<int> categories;
    bool marked = false;
};

// Writes the chosen questions to the file in the format, category by category in the bank's
// order, through a temporary file that replaces the file only once it is complete. Throws when
// nothing is chosen, when the file is one of the bank's own (refuseBankTarget) or when it cannot
// be written; the report lists each question with how the file differs from the bank (handed
// to `sink` as they go, when one is given).
InterchangeReport exportQuestions(Database& store, const QString& path, Format format,
                                  const ExportChoice& choice, const ProgressCallback& progress = {},
                                  const ReportSink& sink = {});

} // namespace examora
