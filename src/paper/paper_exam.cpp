#include "paper/paper_exam.h"

#include "core/error.h"
#include "core/exams/exam_id.h"
#include "core/exams/exam_question.h"
#include "core/exams/exam_record_repository.h"
#include "core/startup/output_guard.h"
#include "core/store/database.h"
#include "core/store/exam_repository.h"
#include "paper/exam_documents.h"
#include "paper/sheet_geometry.h"
#include "platform/clock.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <numeric>

namespace examora
{

namespace
{

// The chosen questions as the exam gives them, in bank-key order: the same questions give the
// same versions for the same seed, whichever order the selection left them in.
std::vector<ExamQuestion> inBankOrder(const std::vector<Question>& chosen,
                                      const std::vector<qint64>& questionIds)
{
    std::vector<ExamQuestion> questions;
    questions.reserve(chosen.size());
    for (size_t i = 0; i < chosen.size(); ++i)
        questions.push_back(examQuestion(chosen[i], i < questionIds.size()
                                                        ? std::optional<qint64>(questionIds[i])
                                                        : std::nullopt));
    // A question whose bank row is not known keeps its place after the known ones.
    std::stable_sort(questions.begin(), questions.end(),
                     [](const ExamQuestion& a, const ExamQuestion& b) {
                         if (a.bankId && b.bankId)
                             return *a.bankId < *b.bankId;
                         return a.bankId.has_value() && !b.bankId.has_value();
                     });
    return questions;
}

QString unusedId(Database& store, Clock& clock, RandomSource& random)
{
    ExamRecordRepository exams(store);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString id = newPaperExamId(clock.now(), random);
        if (!exams.contains(id))
            return id;
    }
    throw Error(ErrorNumber::DuplicateKey,
                QStringLiteral("No unused identifier could be found for the exam."));
}

void checkOptions(const PaperExamOptions& options)
{
    if (options.versions.versions < 1 || options.versions.versions > kMostVersions)
        throw Error(ErrorNumber::DataTypeConversion,
                    QStringLiteral("An exam has 1 to 26 versions."));
    if (options.sheetsPerVersion < 0 || options.sheetsPerVersion > kMostSheets)
        throw Error(ErrorNumber::DataTypeConversion,
                    QStringLiteral("A version has at most %1 answer sheets.").arg(kMostSheets));
}

} // namespace

PaperFiles paperFiles(const QString& chosen)
{
    QString base = chosen;
    if (base.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        base.chop(4);
    return {base + QStringLiteral(".pdf"), base + QStringLiteral("-key.pdf"),
            base + QStringLiteral("-sheets.pdf")};
}

PaperExamResult save_paper_exam(Database& store, const std::vector<qint64>& questionIds,
                                const QString& path, const PaperExamOptions& options, Clock& clock,
                                RandomSource& random, const ReplaceHook& hook)
{
    checkOptions(options);
    // None of the files may land on the bank's own files, whatever name leads there.
    const PaperFiles files = paperFiles(path);
    const QString bankFolder = QFileInfo(store.path()).absolutePath();
    for (const QString& file : {files.test, files.key, files.sheets})
        refuseBankTarget(file, bankFolder);
    const std::vector<Question> chosen = ExamRepository(store).questions();
    if (chosen.empty())
        throw Error::noCurrentRecord();

    ExamRecord exam;
    exam.id = unusedId(store, clock, random);
    exam.kind = ExamKind::Paper;
    exam.made = clock.now();
    exam.title = options.title;
    exam.seed = options.versions.seed;
    exam.paper = paperName(options.paper);
    exam.sheetLayout = options.sheetsPerVersion > 0 ? kSheetLayout : 0;
    exam.sheetsPerVersion = options.sheetsPerVersion;
    exam.questions = inBankOrder(chosen, questionIds);
    exam.versions = drawVersions(exam.questions, options.versions);

    const PaperDocuments documents = prepareDocuments(exam, options.instructions, options.paper);
    std::vector<FileToWrite> writes = {
        {files.test, [&](QIODevice& out) { writeDocument(out, documents.test); }},
        {files.key, [&](QIODevice& out) { writeDocument(out, documents.key); }},
    };
    if (documents.sheets)
        writes.push_back(
            {files.sheets, [&](QIODevice& out) { writeDocument(out, *documents.sheets); }});

    // The record waits in an open transaction while the files are written: it is committed
    // only once they are all in place, and a failure rolls it back.
    Database::Transaction tx(store);
    ExamRecordRepository(store).add(exam);
    // Sheets of an earlier exam under this name would not belong to this one: they go in the
    // same replacement, so a failure or a crash at any point keeps them with the old files.
    if (!documents.sheets && QFile::exists(files.sheets))
        writes.push_back(FileToWrite::removal(files.sheets));
    replace_together(writes, hook);
    tx.commit();
    return {exam.id, options.versions.seed, files};
}

} // namespace examora
