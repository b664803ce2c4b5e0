#include "core/startup/startup.h"

#include "core/print/replace_together.h"
#include "core/search/search_index.h"
#include "core/startup/engine_refresh.h"
#include "core/startup/store_access.h"
#include "core/store/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace examora
{

namespace
{

Error fileError(const QString& what, const QString& path)
{
    return Error(ErrorNumber::FileAccess,
                 QStringLiteral("Path/File access error: %1 '%2' (%3)")
                     .arg(what, path, QString::fromLocal8Bit(std::strerror(errno))));
}

void syncPath(const QString& path, bool folder)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0)
        throw fileError(QStringLiteral("cannot open"), path);
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        throw fileError(QStringLiteral("cannot flush"), path);
}

void renameOver(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw fileError(QStringLiteral("cannot rename"), from);
}

// A scratch file that a compaction wrote completely: a data file with every table that
// passes SQLite's own check.
bool isCompleteStore(const QString& path)
{
    try {
        auto db = Database::open(path);
        bool ok = false;
        {
            auto check = db->prepare(QStringLiteral("PRAGMA quick_check"));
            ok = check.step() && check.text(0) == QStringLiteral("ok") && !check.step();
        }
        db->close();
        return ok;
    } catch (const Error&) {
        return false;
    }
}

void step(const StepHook& hook, int n)
{
    if (hook)
        hook(n);
}

} // namespace

QString storePath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("data.mdb"));
}

QString scratchPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("data1.mdb"));
}

QString startupMessage(const Error& error)
{
    return QStringLiteral("error at formload") + error.description() +
           QString::number(error.number()) + error.source();
}

namespace
{

// The replaced data file, kept open past the rename: the last close of a large file frees its
// blocks, which takes a while, and this one is closed where it costs the start-up nothing.
class ReplacedFile
{
public:
    explicit ReplacedFile(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
    }
    ~ReplacedFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

private:
    int fd_;
};

// Steps 3 to 7: the compacted copy in place of data.mdb, under the lock it returns.
std::unique_ptr<StoreLock> compactInPlace(const QString& folder, const StepHook& hook,
                                          std::unique_ptr<ReplacedFile>& replaced)
{
    const QString store = storePath(folder);
    const QString scratch = scratchPath(folder);

    requireWritableFolder(folder, store);
    auto lock = std::make_unique<StoreLock>(store);

    // A start cut short after the old file went and before the compacted one took its place.
    if (!QFileInfo::exists(store) && QFileInfo::exists(scratch) && isCompleteStore(scratch)) {
        renameOver(scratch, store);
        syncPath(folder, true);
    }

    // A print cut short leaves the test and its key both old or both new.
    try {
        finish_interrupted_replacements(folder);
    } catch (const Error&) {
        // The next print finishes it, or says what stands in its way.
    }

    requireWritableStore(store);
    auto writers = holdAgainstWriters(store);

    step(hook, 3);
    // With data.mdb missing the scratch file may be the only copy left: keep it.
    if (QFileInfo::exists(scratch) && QFileInfo::exists(store) && !QFile::remove(scratch))
        throw fileError(QStringLiteral("cannot delete"), scratch);

    step(hook, 4);
    Database::compact(store, scratch);

    step(hook, 5);
    syncPath(scratch, false);
    step(hook, 6);
    replaced = std::make_unique<ReplacedFile>(store);
    renameOver(scratch, store);
    writers.reset(); // let go of the replaced file before the new one is opened
    step(hook, 7);
    syncPath(folder, true);
    return lock;
}

} // namespace

StartingStore::StartingStore(const QString& folder, StepHook hook)
    : folder_(folder), hook_(std::move(hook))
{
    auto done = std::make_shared<std::promise<std::unique_ptr<StoreLock>>>();
    compacted_ = done->get_future();
    QThreadPool::globalInstance()->start([done, folder = folder_, hook = hook_] {
        std::unique_ptr<ReplacedFile> replaced;
        try {
            done->set_value(compactInPlace(folder, hook, replaced));
        } catch (...) {
            done->set_exception(std::current_exception());
        }
        // The replaced file goes here, while the caller opens the new one.
    });
}

StartingStore::~StartingStore()
{
    // The lock is taken out of the shared state and let go here: left there, it would be held
    // until the pool's task had let go of its end too, after this start-up was given up.
    if (compacted_.valid()) {
        try {
            compacted_.get();
        } catch (...) {
        }
    }
}

OpenedStore StartingStore::open(const ProgressCallback& indexing)
{
    OpenedStore opened;
    opened.lock = compacted_.get();

    step(hook_, 8);
    opened.store = Database::open(storePath(folder_));
    upgradeSchema(*opened.store);
    refreshStoredEngine(*opened.store);
    // The index is built in one transaction of the open file: a start killed meanwhile leaves
    // the bank as it was before, without its index, and the next start builds it again. Find
    // works on the bank only through the index, so a build that fails or is stopped costs
    // nothing but Find, which builds it when it is first asked and reports what stops it.
    try {
        ensureSearchIndex(*opened.store, indexing);
    } catch (const Error&) {
    }
    step(hook_, 9);
    return opened;
}

OpenedStore compactAndOpen(const QString& folder, const StepHook& hook,
                           const ProgressCallback& indexing)
{
    return StartingStore(folder, hook).open(indexing);
}

} // namespace examora
