#include "cli/interchange_verbs.h"
#include "cli/verb.h"

namespace examora
{

std::span<const Verb> verbs()
{
    static const Verb table[] = {
        {"import", "examora import FILE [--category NAME] [--format F]", Verb::Needs::Core,
         runImport,
         "Reads the questions of FILE into the bank: into the category that --category names "
         "(made when there is none), else into the categories the file names, else into one "
         "named after the file. --format is moodle (Moodle XML), gift (GIFT) or csv; without "
         "it the file's extension decides (.xml, .gift or .txt, .csv). A question the bank "
         "cannot hold as it stands is adapted or skipped, and the report says so."},
        {"export", "examora export FILE (--category NAME ... | --marked) [--format F]",
         Verb::Needs::Core, runExport,
         "Writes the questions of the categories that --category names (as many as are "
         "given), or every question marked for exams (--marked), to FILE. --format is moodle "
         "(Moodle XML), gift (GIFT), csv or qti (a QTI 2.1 package); without it the file's "
         "extension decides (.xml, .gift or .txt, .csv, .zip)."},
    };
    return table;
}

} // namespace examora
