#pragma once

#include "core/error.h"
#include "core/interchange/progress.h"
#include "core/startup/store_lock.h"
#include "core/store/database.h"

#include <QString>
#include <functional>
#include <future>
#include <memory>

namespace examora
{

// The store as the main window holds it for the whole run: the open data file and the lock
// that keeps a second copy of the program away from it.
struct OpenedStore {
    std::unique_ptr<StoreLock> lock;
    std::unique_ptr<Database> store;
};

// Called just before each numbered step of the start-up runs (3 to 8), and with 9 after the
// store is open; fault-injection tests stop the process there.
using StepHook = std::function<void(int step)>;

// Locks the folder's data file, compacts it through the scratch file data1.mdb and opens it.
// The compacted copy replaces data.mdb by an atomic rename after it is on disk, so at every
// moment a complete copy of the data exists. When data.mdb is missing but a complete data1.mdb
// is there (a start cut short after the old file went), data1.mdb is restored first. A print
// of the test and key that a crash cut short is finished (finish_interrupted_replacements).
// A folder that cannot be written, a read-only data file and one that another program is
// changing are refused before any file is touched; from the copy to the rename no other program
// can write to the file. A bank without the search index, or with one out of step, gets it
// built once the file is open, telling `indexing` how far it has come; a build stopped there or
// failing leaves the bank open without it. Throws the failing step's error.
OpenedStore compactAndOpen(const QString& folder, const StepHook& hook = {},
                           const ProgressCallback& indexing = {});

// The start-up of compactAndOpen begun on a thread of the pool: the file work (the lock, the
// checks, the compacted copy in place, steps 3 to 7) needs no window, so it runs while the
// program builds its window; open() waits for it and opens the store on the caller's thread,
// where the store lives from then on. Going without open() waits for the work and lets the
// bank go.
class StartingStore
{
public:
    explicit StartingStore(const QString& folder, StepHook hook = {});
    ~StartingStore();
    StartingStore(const StartingStore&) = delete;
    StartingStore& operator=(const StartingStore&) = delete;

    // Steps 8 and 9 once the file work is done; throws the failing step's error. Once only.
    OpenedStore open(const ProgressCallback& indexing = {});
    const StepHook& hook() const { return hook_; }

private:
    QString folder_;
    StepHook hook_;
    std::future<std::unique_ptr<StoreLock>> compacted_; // the lock held over the compacted file
};

// "error at formload" followed by the description, the number and the source.
QString startupMessage(const Error& error);

QString storePath(const QString& folder);
QString scratchPath(const QString& folder);

} // namespace examora
