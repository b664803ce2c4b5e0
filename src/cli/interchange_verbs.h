#pragma once

#include <QStringList>

namespace examora
{

// examora import FILE [--category NAME] [--format F]
int runImport(const QStringList& arguments);
// examora export FILE (--category NAME ... | --marked) [--format F]
int runExport(const QStringList& arguments);

} // namespace examora
