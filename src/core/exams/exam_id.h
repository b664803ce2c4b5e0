#pragma once

#include <QDateTime>
#include <QString>

namespace examora
{

class RandomSource;

// A new paper exam's identifier: the moment it was made and a number from the program's
// random source, "20261222-093015-482913". It holds digits and hyphens only, so it reads the
// same in a file name, a QR code and a spreadsheet.
QString newPaperExamId(const QDateTime& now, RandomSource& random);

} // namespace examora
