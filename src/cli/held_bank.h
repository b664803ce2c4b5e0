#pragma once

#include "core/startup/store_lock.h"
#include "core/store/database.h"

#include <memory>

namespace examora
{

// The bank the program would open, held under the program's lock for as long as this lives,
// so a command refuses while the program (or another command) has it.
struct HeldBank {
    std::unique_ptr<StoreLock> lock;
    std::unique_ptr<Database> store;
};

// Finds the bank as the program does (a first start included), takes its lock and opens it
// without compacting it. Throws Error when the bank cannot be had.
HeldBank holdBank();

} // namespace examora
