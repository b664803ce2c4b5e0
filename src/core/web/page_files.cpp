#include "core/web/page_files.h"

#include "core/startup/output_guard.h"
#include "core/store/database.h"
#include "core/store/exam_repository.h"
#include "core/store/script_repository.h"
#include "core/store/value.h"
#include "core/web/bcrypt_hash.h"
#include "core/web/modern_practice_page.h"
#include "core/web/page_file.h"
#include "core/web/php_page.h"
#include "core/web/practice_page.h"
#include "core/web/server_page.h"
#include "platform/clock.h"

#include <QFileInfo>
#include <QSaveFile>

namespace examora
{

std::optional<Error> save_practice_page(Database& store, const QString& path, const QString& title,
                                        const QString& instructions)
{
    QSaveFile file(path);
    try {
        refuseBankTarget(path, QFileInfo(store.path()).absolutePath());
        open_page_file(file);
        write_practice_page(file, ExamRepository(store).questions(), title, instructions);
        commit_page_file(file);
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
                                      Clock& clock, RandomSource& random)
{
    try {
        refuseBankTarget(path, QFileInfo(store.path()).absolutePath());
        ExamRepository exam(store);
        // The count, the engine and the questions come from one read of the store. Each question
        // is written as it is read, so the disk takes the page while the rest is still read.
        Database::Transaction snapshot(store);
        const qint64 count = exam.count();
        if (count == 0)
            throw Error::noCurrentRecord();
        const std::optional<Text> engine = ScriptRepository(store).program();
        QSaveFile file(path);
        open_page_file(file);
        ServerPage page(file, count, options, {fileTitle, clock.now(), random});
        exam.forEachText([&](const Question& question) { page.add(question); });
        page.finish(engine);
        commit_page_file(file);
        snapshot.commit();
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

std::optional<Error> save_php_page(Database& store, const QString& path, const QString& fileTitle,
                                   const ServerExamOptions& options, Clock& clock,
                                   RandomSource& random)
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
        PhpPage page(file, count, options, {fileTitle, clock.now(), random}, passwordHash);
        exam.forEachText([&](const Question& question) { page.add(question); });
        page.finish();
        commit_page_file(file);
        snapshot.commit();
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace examora
