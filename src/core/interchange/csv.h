#pragma once

#include "core/interchange/read_file.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace examora
{

class ExportFeed;

// CSV: one row per question under a header row that names the bank's columns, in any order
// and letter case. The reader and the writer work from this table; the help page
// "interchange.htm" shows it.
enum class CsvField {
    Category,    // the category's name
    Title,       // the category's title, author and course: set when the import makes it
    Author,      //
    Course,      //
    Question,    // QUESTION
    Type,        // QUESTION_TYPE: TF, MC or MA
    Answer,      // ANSWER: the letters of the correct responses; decides CHECK_A ... CHECK_E
    Response,    // RESPONSEA ... RESPONSEE
    Explanation, // EXPLANATION
    Include,     // INCLUDE: 1 marks the question for exams, 0 or empty leaves it unmarked
    Derived,     // columns the bank works out itself (the flags, the type buttons, keys, the
                 // time of the last change): read past
};
struct CsvColumn {
    const char* name;
    CsvField field;
    int response; // 0 for A to 4 for E
    bool written; // the writer's columns, in this order
};
inline constexpr CsvColumn kCsvColumns[] = {
    {"CATEGORY", CsvField::Category, 0, true},       {"TITLE", CsvField::Title, 0, true},
    {"AUTHOR", CsvField::Author, 0, true},           {"COURSE", CsvField::Course, 0, true},
    {"QUESTION", CsvField::Question, 0, true},       {"QUESTION_TYPE", CsvField::Type, 0, true},
    {"ANSWER", CsvField::Answer, 0, true},           {"RESPONSEA", CsvField::Response, 0, true},
    {"RESPONSEB", CsvField::Response, 1, true},      {"RESPONSEC", CsvField::Response, 2, true},
    {"RESPONSED", CsvField::Response, 3, true},      {"RESPONSEE", CsvField::Response, 4, true},
    {"EXPLANATION", CsvField::Explanation, 0, true}, {"INCLUDE", CsvField::Include, 0, true},
    {"CHECK_A", CsvField::Derived, 0, false},        {"CHECK_B", CsvField::Derived, 0, false},
    {"CHECK_C", CsvField::Derived, 0, false},        {"CHECK_D", CsvField::Derived, 0, false},
    {"CHECK_E", CsvField::Derived, 0, false},        {"OPTTFALSE", CsvField::Derived, 0, false},
    {"OPTMCHOICE", CsvField::Derived, 0, false},     {"OPTMANSWER", CsvField::Derived, 0, false},
    {"CAT_KEY", CsvField::Derived, 0, false},        {"KEY", CsvField::Derived, 0, false},
    {"MODIFIED", CsvField::Derived, 0, false},
};

// The questions of a CSV file (comma-separated, fields in double quotes may hold commas, doubled
// quotes and line breaks). Throws 321 naming the line at fault: no header row naming QUESTION,
// ANSWER and RESPONSEA, a column named twice, a quoted field left open, a row with more fields
// than the header.
std::unique_ptr<PiecedFile> readCsv(const QString& text);
// The same read from the file at `path` piece by piece as the import takes them, so that a
// file of any length is read in bounded memory; throws as readImportFile and decodeUtf8 do.
std::unique_ptr<PiecedFile> readCsvFile(const QString& path);

// The categories' questions as CSV: a byte-order mark, the header row, one row per question,
// lines ending in CR LF; every text exactly as the bank holds it.
void writeCsv(ExportFeed& feed, QIODevice& out);

} // namespace examora
