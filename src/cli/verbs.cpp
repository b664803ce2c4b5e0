/*
 * Holds the one table that ties each command's name to its usage lines, the part of Qt it needs,
 * the function that runs it and its manual text. verbs hands the table out as a read-only view;
 * the application object that an entry's needs call for has to exist before its run is called. The
 * functions come from the headers included above and answer with an exit code. The texts repeat
 * limits and exit codes that those functions decide, so the two have to change together.
 */
#include "cli/find_verb.h"
#include "cli/grade_verb.h"
#include "cli/interchange_verbs.h"
#include "cli/page_verb.h"
#include "cli/paper_verb.h"
#include "cli/results_verbs.h"
#include "cli/verb.h"

namespace examora
{

// The span holds a pointer and a length, not a copy, and stays valid after the return because the
// table is static and its strings are literals. The texts must keep to what the functions do: the
// 1 to 26 of the paper entry is the range runPaper names in its own message, and the exit codes 0
// and 1 of the results entry follow from whether the report in runResults has problems.
std::span<const Verb> verbs()
{
    // Entries are filled by position, so their values must follow the field order of Verb: name,
    // synopsis, needs, run, description. For stats that is "stats", its usage, Needs::Core,
    // runStats and the text. Neighbouring literals join with nothing between them, so a piece that
    // stops inside a sentence needs its closing blank: "the start " and "of a word" make "the
    // start of a word". Line breaks and indents in a synopsis are part of its text. Only paper and
    // grade ask for Gui; a function listed under Core has to manage without it.
    static const Verb table[] = {
        {"import", "examora import FILE [--category NAME] [--format F] [--duplicates]",
         Verb::Needs::Core, runImport,
         "Reads the questions of FILE into the bank: into the category that --category names "
         "(made when there is none), else into the categories the file names, else into one "
         "named after the file. --format is moodle (Moodle XML), gift (GIFT), aiken (Aiken) or "
         "csv; without it the file's extension decides (.xml, .gift or .txt, .csv; a .txt file "
         "whose every question is plainly Aiken is read as Aiken). A question the bank cannot "
         "hold as it stands is adapted or skipped, and the report says so; a question its "
         "category already holds is left out unless --duplicates is given."},
        {"export", "examora export FILE (--category NAME ... | --marked) [--format F]",
         Verb::Needs::Core, runExport,
         "Writes the questions of the categories that --category names (as many as are "
         "given), or every question marked for exams (--marked), to FILE. --format is moodle "
         "(Moodle XML), gift (GIFT), csv or qti (a QTI 2.1 package); without it the file's "
         "extension decides (.xml, .gift or .txt, .csv, .zip)."},
        {"find", "examora find WORDS... [--type TF|MC|MA] [--marked] [--category NAME]",
         Verb::Needs::Core, runFind,
         "Prints the questions of the bank that hold every one of the WORDS, each as the start "
         "of a word of the question, a response or the explanation, letter case and accents "
         "ignored: one line per question with its category, type, key and text, separated by "
         "tabs. --type keeps the questions of one type (TF, MC or MA), --marked those marked "
         "for exams, --category those of the category of that name. Quotes, stars, colons, "
         "parentheses, AND, OR, NOT and NEAR are plain text; a word that begins with a minus "
         "goes after --. Exit code 0 when a question was found, 1 when none was."},
        {"paper",
         "examora paper OUT.pdf (--category NAME --count N | --marked [--category NAME])\n"
         "          [--versions N] [--seed S] [--sheets N] [--paper a4|letter] [--title T]\n"
         "          [--instructions T] [--geometry FILE.json]",
         Verb::Needs::Gui, runPaper,
         "Writes a paper exam as the Paper Exam window does: OUT.pdf with every version's test, "
         "OUT-key.pdf with each version's key and the marking grid, and, with --sheets, "
         "OUT-sheets.pdf with that many answer sheets per version. The questions are drawn as "
         "the exam options choose them (--count of a category at random, or the marked ones); "
         "--versions (1 to 26) orders them anew for each version from --seed, so the same seed "
         "gives the same versions. --geometry also writes where every mark of the answer sheet "
         "stands, for other tools. Prints the exam's identifier and the seed."},
        {"page",
         "examora page practice|server OUT (--category NAME --count N | --marked [--category "
         "NAME] [--shuffle])\n"
         "      [--title T] [--instructions T] [--modern] [--password-file FILE [--email ADDRESS "
         "--mail-server HOST]]",
         Verb::Needs::Core, runPage,
         "Writes to OUT the page the exam wizard writes, after the wizard's checks: a practice "
         "quiz page (--modern: the page for phones and screen readers), or a server exam page, "
         "a PHP page when OUT ends in .php, else an Active Server Page. Its questions are N "
         "drawn at random from the category --category names, or those marked for exams "
         "(--marked) in that category or in all, in their order or shuffled (--shuffle); "
         "--title and --instructions head the page. A server exam's password is the first "
         "line of the file --password-file names, so it never shows in the list of processes; "
         "--email and --mail-server have the results mailed. A check that fails gives exit "
         "code 1 and its message."},
        {"grade", "examora grade SCAN... [--csv OUT.csv]", Verb::Needs::Gui, runGrade,
         "Reads scanned answer sheets of the bank's paper exams (PDF, PNG, JPEG or TIFF files; "
         "every page of each) and stores every sheet read without doubt against its exam: the "
         "student number, the version, every answer and the score. Each page that needs a "
         "look (a doubtful mark, a student number not read whole, a sheet stored already, a "
         "page that is no sheet of the bank, a damaged file) is listed with its reason on "
         "standard error, to be settled in the window's Grade Scanned Sheets; --csv also "
         "writes every sheet to OUT.csv. Exit code 0 when every sheet was read and stored, 1 "
         "when some need a look."},
        {"results", "examora results import FILE", Verb::Needs::Core, runResults,
         "Stores the rows of a server exam's results file (the Active Server Page's App_Data "
         "file, or the PHP page's Download Results) against the exams the bank recorded, in "
         "one go. A row of an exam the bank does not know, a row whose answers do not fit its "
         "exam and a row imported before (the same exam, name and time) are left out and "
         "reported by line on standard error. Exit code 0 when every row was stored, 1 when "
         "some lines are reported, 2 on an error (a damaged file stores nothing)."},
        {"stats", "examora stats (--exam ID | --category NAME) [--csv OUT.csv]", Verb::Needs::Core,
         runStats,
         "Prints what the stored results say about each question of the exam --exam names, or "
         "of every exam that used a question the category --category holds: the number of "
         "answers, the share right (difficulty), the corrected point-biserial (discrimination), "
         "the upper-lower 27 % index, the share that chose each response, the dates used and "
         "the flags, after a line of the exam's own figures (students, mean, SD, KR-20, SEM). "
         "--csv writes the rows to a CSV file instead. A figure the results cannot give is "
         "shown as a dash."},
    };
    // The array becomes a span of its full length, 8 as it stands, so callers can loop over it
    // without an end marker, and a new entry needs no count changed.
    return table;
}

} // namespace examora
