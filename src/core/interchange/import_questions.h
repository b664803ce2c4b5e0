#pragma once

#include "core/interchange/interchange_format.h"
#include "core/interchange/interchange_report.h"
#include "core/interchange/progress.h"

#include <optional>

namespace examora
{

class Database;

struct ImportOptions {
    // Every question goes into the first category of this name, made when there is none; when
    // empty, into the categories the file names, else into one named after the file.
    QString category;
    // The file's format; when none, its extension decides.
    std::optional<Format> format;
    // Adds a question even when its category holds one of the same type, text, responses and
    // correct letters; else that question is reported as already in the bank.
    bool duplicates = false;
};

// Reads the questions of the file into the bank, in one transaction: a file that cannot be read
// or that breaks its format adds nothing and throws the error, which names the line or element
// at fault (321), as does a store error part way. Imported rows are whole and unmarked unless
// the file marks them, with no MODIFIED; a question its category holds already is not added
// again unless `duplicates`. Stopped through `progress`, it adds nothing and says so in the
// report. With a `sink`, the report's lines go there as they are made.
InterchangeReport importQuestions(Database& store, const QString& path,
                                  const ImportOptions& options,
                                  const ProgressCallback& progress = {},
                                  const ReportSink& sink = {});

} // namespace examora
