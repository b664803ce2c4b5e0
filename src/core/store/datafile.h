#pragma once

#include <QString>

namespace examora
{

// Writes a new data file at `path` (which must not exist yet): every table, the server engine
// text as the one row of `script`, and (unless told otherwise) a small sample category with one
// question of each type.
void createDataFile(const QString& path, const QString& engineText, bool withSample = true);

} // namespace examora
