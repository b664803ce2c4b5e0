#pragma once

#include <QStringList>

namespace examora
{

// examora page practice|server OUT (--category NAME --count N | --marked [--category NAME]
// [--shuffle]) [--title T] [--instructions T] [--modern] [--password-file FILE --email ADDRESS
// --mail-server HOST]: the page the exam generator wizard writes, after its checks (exit code 1
// with the message of the first that fails), 0 when written, 2 on an error.
int runPage(const QStringList& arguments);

} // namespace examora
