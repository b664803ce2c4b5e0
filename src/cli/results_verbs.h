#pragma once

#include <QStringList>

namespace examora
{

// examora results import FILE
int runResults(const QStringList& arguments);
// examora stats (--exam ID | --category NAME) [--csv OUT.csv]
int runStats(const QStringList& arguments);

} // namespace examora
