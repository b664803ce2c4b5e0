#pragma once

#include <QString>

namespace examora
{

// Refuses a file the program is about to write when it is one of the bank's own files: the
// data file data.mdb, its scratch file data1.mdb, its lock data.mdb.lock or SQLite's journal
// beside it. Written over, any of them costs the bank. The files themselves are compared, not
// their names: a symbolic or hard link, "./" or ".." in the path, a folder reached through a
// link are all caught, and a file not yet there counts when its folder and name resolve to one
// of them. Throws 75 naming the file and what it is; nothing has been written then.
void refuseBankTarget(const QString& outputPath, const QString& bankFolder);

} // namespace examora
