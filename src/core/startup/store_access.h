#pragma once

#include "core/store/database.h"

#include <QString>
#include <memory>

namespace examora
{

// Checks made before the start-up changes any file, each throwing the error that names what
// stands in the way.

// The program's folder must take new files and renames: the scratch file and the lock file are
// made there. Throws 75 when it cannot be written, 3024 when it is missing.
void requireWritableFolder(const QString& folder, const QString& storePath);

// A data file that the user may not write, or that has no write permission at all, was made
// read-only on purpose: it is not compacted. Throws 3027.
void requireWritableStore(const QString& storePath);

// Opens the data file and holds its write lock, so that no other program can change it until
// the returned handle goes; that program's pending change would be lost when the compacted copy
// takes the file's place. Throws 3045 when another program holds the lock, and whatever opening
// the file throws.
std::unique_ptr<Database> holdAgainstWriters(const QString& storePath);

} // namespace examora
