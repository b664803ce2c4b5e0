#pragma once

#include "core/exams/exam_result.h"
#include "scan/graded_sheet.h"

#include <QByteArray>
#include <QDateTime>
#include <functional>
#include <vector>

namespace examora
{

class Database;

// A settled sheet as the result the store keeps: student number, version, every answer as
// printed, the score and the page it came from; `taken` is when it is stored.
ExamResult resultOf(const GradedSheet& sheet, const QDateTime& taken);

// What storing a batch of sheets did.
struct StoredSheets {
    int added = 0;
    int replaced = 0;
    int kept = 0; // read again, and the stored one kept
};

// Asked of a sheet whose exam, version and student number are stored already (or came earlier
// in the same batch): true puts it in the place of the stored one.
using ReplaceQuestion = std::function<bool(const GradedSheet& sheet, const ExamResult& stored)>;

// Stores the settled sheets in one transaction: all of them, or, when anything fails, none.
// A sheet that is not settled is passed over.
StoredSheets storeSheets(Database& store, const std::vector<const GradedSheet*>& sheets,
                         const QDateTime& taken, const ReplaceQuestion& replace);

// The sheets as CSV for a spreadsheet: a header row, then a row per sheet (where it came from,
// exam, version, student number, score, what needs a look, and every answer), each field
// through the formula guard; a byte-order mark first, lines ending in CR LF.
QByteArray sheetsCsv(const std::vector<const GradedSheet*>& sheets);

// What a sheet still needs, for its row: its trouble's reason, or the doubtful digits and
// questions ("student number; questions 3, 7"); empty when it is settled.
QString needsLook(const GradedSheet& sheet);

} // namespace examora
