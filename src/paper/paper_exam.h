#pragma once

#include "core/print/replace_together.h"
#include "paper/exam_versions.h"
#include "paper/paper_size.h"

#include <QString>
#include <vector>

namespace examora
{

class Clock;
class Database;
class RandomSource;

// What the author chose for a paper exam besides its questions.
struct PaperExamOptions {
    QString title;
    QString instructions;
    VersionChoice versions;
    PaperSize paper = PaperSize::A4;
    int sheetsPerVersion = 0; // answer sheets for each version; none without
};

// The most answer sheets a version may have.
constexpr int kMostSheets = 1000;

// The files of a paper exam saved as NAME.pdf (or NAME, which gets the extension): NAME.pdf,
// NAME-key.pdf and NAME-sheets.pdf beside it.
struct PaperFiles {
    QString test;
    QString key;
    QString sheets;
};
PaperFiles paperFiles(const QString& chosen);

struct PaperExamResult {
    QString examId;
    quint64 seed = 0;
    PaperFiles files;
};

// Makes the paper exam of the questions in OUT_BIN, which the selection took from the bank
// rows `questionIds` (in OUT_BIN's order). The questions are put in bank-key order, the
// versions drawn from the seed, and the files written together: the test, the key and, with
// sheets, the answer sheets; without sheets an older NAME-sheets.pdf goes. A failure at any
// point leaves every file as it was and records nothing: the exam is recorded in the store in a
// transaction that is committed only once every file is in place. A file that would land on
// the bank's own files (refuseBankTarget) throws 75 and an empty exam 3021, before anything is
// touched; any other failure throws its error.
PaperExamResult save_paper_exam(Database& store, const std::vector<qint64>& questionIds,
                                const QString& path, const PaperExamOptions& options, Clock& clock,
                                RandomSource& random, const ReplaceHook& hook = {});

} // namespace examora
