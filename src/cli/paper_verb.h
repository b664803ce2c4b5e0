#pragma once

#include <QStringList>

namespace examora
{

// examora paper OUT.pdf (--category NAME --count N | --marked [--category NAME]) [--versions N]
//   [--seed S] [--sheets N] [--paper a4|letter] [--title T] [--instructions T]
//   [--geometry FILE.json]
// Writes the paper exam as the window does (OUT.pdf, OUT-key.pdf and, with sheets,
// OUT-sheets.pdf), records it, and prints its identifier and seed. Exit code 0 when written, 1
// when one of the exam options panel's checks refuses the choice (its message on standard
// error), 2 on an error.
int runPaper(const QStringList& arguments);

} // namespace examora
