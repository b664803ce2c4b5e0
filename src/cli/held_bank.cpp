#include "cli/held_bank.h"

#include "core/error.h"
#include "core/startup/bank_location.h"
#include "core/startup/startup.h"
#include "core/store/schema.h"
#include "core/version.h"
#include "platform/desktop_settings.h"

#include <QCoreApplication>

namespace examora
{

namespace
{

// What holds the bank's lock, as its holder wrote it.
Error inUseByExamora(const QString& store)
{
    switch (StoreLock::holderOf(store).value_or(LockHolder::Program)) {
    case LockHolder::Program:
        break;
    case LockHolder::Command:
        return Error(ErrorNumber::FileInUse,
                     QStringLiteral("another import or export is running on the question bank "
                                    "'%1'; try again when it has finished.")
                         .arg(store));
    }
    return Error(
        ErrorNumber::FileInUse,
        QStringLiteral("the question bank '%1' is open in Examora; close the program and try "
                       "again.")
            .arg(store));
}

} // namespace

HeldBank holdBank()
{
    DesktopSettings settings(kProgramTitle);
    const BankLocation where = locateBank(QCoreApplication::applicationDirPath(), settings);
    if (where.error)
        throw *where.error;
    const QString store = storePath(where.bankFolder);
    HeldBank held;
    try {
        held.lock = std::make_unique<StoreLock>(store, LockHolder::Command);
    } catch (const Error& e) {
        if (!e.is(ErrorNumber::FileInUse))
            throw;
        throw inUseByExamora(store);
    }
    // The program compacts the bank when it starts; a command only reads and adds, after
    // bringing an older bank's indexes and tables up to date as a start does.
    try {
        held.store = Database::open(store);
        upgradeSchema(*held.store);
    } catch (const Error& e) {
        if (!e.is(ErrorNumber::Locked))
            throw;
        throw lockedByAnotherProgram(store);
    }
    return held;
}

} // namespace examora
