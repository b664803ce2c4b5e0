#include "core/web/page_files.h"

#include "core/exams/exam_question.h"
#include "core/exams/exam_record_repository.h"
#include "core/startup/output_guard.h"
#include "core/store/database.h"
#include "core/store/exam_repository.h"
#include "core/store/script_repository.h"
#include "core/store/value.h"
#include "core/web/asp_values.h"
#include "core/web/bcrypt_hash.h"
#include "core/web/modern_practice_page.h"
#include "core/web/page_file.h"
#include "core/web/php_page.h"
#include "core/web/practice_page.h"
#include "core/web/server_page.h"
#include "platform/clock.h"
#include "platform/random_source.h"

#include <QFileInfo>
#include <QSaveFile>

namespace examora
{

namespace
{

ExamRecord serverExamHead(const QString& id, const QDateTime& made, const QString& title)
{
    ExamRecord head;
    head.id = id;
    head.kind = ExamKind::Server;
    head.made = made;
    head.title = title;
    head.versions.resize(1);
    return head;
}

// The record of a server page, written question by question as the page takes them: each
// question as the page gives it, its responses in their stored order, its correct letters as
// ANSWER holds them (the engine grades by them). Only the page's place in the exam is kept
// between questions, so the record costs no memory however long the exam.
class ServerExamRecorder
{
public:
    ServerExamRecorder(Database& store, const ExamRecord& head,
                       const std::vector<qint64>& questionIds)
        : record_(store, head), questionIds_(questionIds)
    {
    }

    void add(const Question& question)
    {
        const std::optional<qint64> bankId =
            next_ < questionIds_.size() ? std::optional<qint64>(questionIds_[next_]) : std::nullopt;
        ExamQuestion given = examQuestion(question, bankId);
        given.answer.clear();
        for (const QChar letter : orEmpty(question.answer))
            if (letter >= QLatin1Char('A') && letter <= QLatin1Char('E') &&
                !given.answer.contains(letter))
                given.answer += letter;
        record_.addQuestion(given);
        record_.addPlace(0, placeQuestion(int(next_), given, shownResponses(given)));
        ++next_;
    }

    void finish() { record_.finish(); }

private:
    ExamRecordWriter record_;
    const std::vector<qint64>& questionIds_;
    size_t next_ = 0;
};

// The page's identifier: the moment's stamp and a number drawn from the random source. Should
// an exam already be recorded under it, the next number is taken instead, so that no two exams
// share an identifier and their results never mix.
QString unusedServerExamId(Database& store, const QDateTime& now, RandomSource& random)
{
    const QString stamp = examStamp(now);
    qint64 number = examNumber(random.next());
    ExamRecordRepository exams(store);
    for (qint64 tried = 0; tried < kExamNumbers; ++tried) {
        const QString id = stamp + QString::number(number);
        if (!exams.contains(id))
            return id;
        number = number + 1 > kLastExamNumber ? kFirstExamNumber : number + 1;
    }
    throw Error(ErrorNumber::DuplicateKey,
                QStringLiteral("No unused identifier could be found for the exam."));
}

} // namespace

std::optional<Error> save_practice_page(Database& store, const QString& path, const QString& title,
                                        const QString& instructions)
{
    QSaveFile file(path);
    try {
        refuseBankTarget(path, QFileInfo(store.path()).absolutePath());
        ExamRepository exam(store);
        // The page reads the exam once for each of its parts: all in one read transaction, so
        // every part shows the same questions.
        Database::Transaction snapshot(store);
        open_page_file(file);
        write_practice_page_from(file,
                                 {exam.count(), [&](const auto& take) { exam.forEach(take); },
                                  [&](const auto& take) { exam.forEachTypeAndAnswer(take); },
                                  [&](const auto& take) { exam.forEachText(take); }},
                                 title, instructions);
        commit_page_file(file);
        snapshot.commit();
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

std::optional<Error> save_modern_practice_page(Database& store, const QString& path,
                                               const QString& title, const QString& instructions,
                                               const QString& salt)
{
    try {
        refuseBankTarget(path, QFileInfo(store.path()).absolutePath());
        ExamRepository exam(store);
        Database::Transaction snapshot(store);
        if (exam.count() == 0)
            throw Error::noCurrentRecord();
        QSaveFile file(path);
        open_page_file(file);
        ModernPracticePage page(file, title, instructions, salt);
        exam.forEachText([&](const Question& question) { page.add(question); });
        page.finish();
        commit_page_file(file);
        snapshot.commit();
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

std::optional<Error> save_server_page(Database& store, const QString& path,
                                      const QString& fileTitle, const ServerExamOptions& options,
                                      Clock& clock, RandomSource& random,
                                      const std::vector<qint64>& questionIds)
{
    try {
        refuseBankTarget(path, QFileInfo(store.path()).absolutePath());
        ExamRepository exam(store);
        // The count, the engine and the questions come from one read of the store, and the
        // exam's record goes into the same transaction, committed once the page is in place.
        // Each question is written to the page and to the record as it is read, so the disk
        // takes both while the rest is still read, and neither is held whole.
        Database::Transaction snapshot(store);
        const qint64 count = exam.count();
        if (count == 0)
            throw Error::noCurrentRecord();
        const std::optional<Text> engine = ScriptRepository(store).program();
        QSaveFile file(path);
        open_page_file(file);
        const QDateTime now = clock.now();
        ServerPage page(file, count, options,
                        {fileTitle, now, random, unusedServerExamId(store, now, random)});
        ServerExamRecorder record(store, serverExamHead(page.id(), now, options.title),
                                  questionIds);
        exam.forEachText([&](const Question& question) {
            page.add(question);
            record.add(question);
        });
        page.finish(engine);
        record.finish();
        commit_page_file(file);
        snapshot.commit();
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

std::optional<Error> save_php_page(Database& store, const QString& path, const QString& fileTitle,
                                   const ServerExamOptions& options, Clock& clock,
                                   RandomSource& random, const std::vector<qint64>& questionIds)
{
    try {
        refuseBankTarget(path, QFileInfo(store.path()).absolutePath());
        ExamRepository exam(store);
        Database::Transaction snapshot(store);
        const qint64 count = exam.count();
        if (count == 0)
            throw Error::noCurrentRecord();
        const QString passwordHash = bcryptHash(trimBlanks(options.password));
        QSaveFile file(path);
        open_page_file(file);
        const QDateTime now = clock.now();
        PhpPage page(file, count, options,
                     {fileTitle, now, random, unusedServerExamId(store, now, random)},
                     passwordHash);
        ServerExamRecorder record(store, serverExamHead(page.id(), now, options.title),
                                  questionIds);
        exam.forEachText([&](const Question& question) {
            page.add(question);
            record.add(question);
        });
        page.finish();
        record.finish();
        commit_page_file(file);
        snapshot.commit();
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace examora
