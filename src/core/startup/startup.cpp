#include "core/startup/startup.h"

#include "core/search/search_index.h"
#include "core/startup/engine_refresh.h"
#include "core/startup/schema_upgrade.h"
#include "core/startup/store_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

OpenedStore compactAndOpen(const QString& folder, const StepHook& hook,
                           const ProgressCallback& indexing)
{
    const QString store = storePath(folder);
    const QString scratch = scratchPath(folder);

    requireWritableFolder(folder, store);
    OpenedStore opened;
    opened.lock = std::make_unique<StoreLock>(store);

    // A start cut short after the old file went and before the compacted one took its place.
    if (!QFileInfo::exists(store) && QFileInfo::exists(scratch) && isCompleteStore(scratch)) {
        renameOver(scratch, store);
        syncPath(folder, true);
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
    renameOver(scratch, store);
    writers.reset(); // let go of the replaced file before the new one is opened
    step(hook, 7);
    syncPath(folder, true);

    step(hook, 8);
    opened.store = Database::open(store);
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
    step(hook, 9);
    return opened;
}

} // namespace examora
