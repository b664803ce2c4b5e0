#include "core/print/test_files.h"

#include "core/error.h"
#include "core/print/test_texts.h"
#include "core/startup/output_guard.h"
#include "core/store/database.h"
#include "core/store/exam_repository.h"

#include <QDir>

namespace examora
{

QString test_file(const QString& bankFolder)
{
    return QDir(bankFolder).filePath(QStringLiteral("test.txt"));
}

QString key_file(const QString& bankFolder)
{
    return QDir(bankFolder).filePath(QStringLiteral("key.txt"));
}

void save_test_and_key(Database& store, const QString& bankFolder, const TestHeadings& headings,
                       const ReplaceHook& hook)
{
    ExamRepository exam(store);
    // Both files read the exam as they are written, in one read transaction, so they show the
    // same questions.
    Database::Transaction snapshot(store);
    if (exam.count() == 0)
        throw Error::noCurrentRecord();
    const ExamPass pass = [&](const std::function<void(const Question&)>& take) {
        exam.forEach(take);
    };
    // Linked to one of the bank's files by hand, a name here must not be written through.
    for (const QString& file : {key_file(bankFolder), test_file(bankFolder)})
        refuseBankTarget(file, bankFolder);
    // The key takes its name first: should the test then fail to take its own, the old key is
    // put back, and the pair on disk still belongs together.
    replace_together(
        {
            {key_file(bankFolder), [&](QIODevice& out) { write_answer_key(out, pass, headings); }},
            {test_file(bankFolder), [&](QIODevice& out) { write_test(out, pass, headings); }},
        },
        hook);
    snapshot.commit();
}

} // namespace examora
