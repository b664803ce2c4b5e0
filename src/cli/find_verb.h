#pragma once

#include <QStringList>

namespace examora
{

// examora find WORDS... [--type TF|MC|MA] [--marked] [--category NAME]
int runFind(const QStringList& arguments);

} // namespace examora
