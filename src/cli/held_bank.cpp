#include "cli/held_bank.h"

#include "core/error.h"
#include "core/startup/bank_location.h"
#include "core/startup/schema_upgrade.h"
#include "core/startup/startup.h"
#include "core/version.h"
#include "platform/desktop_settings.h"

#include <QCoreApplication>

namespace examora
{

HeldBank holdBank()
{
    DesktopSettings settings(kProgramTitle);
    const BankLocation where = locateBank(QCoreApplication::applicationDirPath(), settings);
    if (where.error)
        throw *where.error;
    HeldBank held;
    try {
        held.lock = std::make_unique<StoreLock>(storePath(where.bankFolder));
    } catch (const Error& e) {
        if (!e.is(ErrorNumber::FileInUse))
            throw;
        throw Error(ErrorNumber::FileInUse,
                    QStringLiteral("the question bank '%1' is open in Examora; close the "
                                   "program and try again.")
                        .arg(storePath(where.bankFolder)));
    }
    // The program compacts the bank when it starts; a command only reads and adds.
    held.store = Database::open(storePath(where.bankFolder));
    // A bank of an earlier release gains the tables this one records its exams in.
    upgradeSchema(*held.store);
    return held;
}

} // namespace examora
