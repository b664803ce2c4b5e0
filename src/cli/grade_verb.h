#pragma once

#include <QStringList>

namespace examora
{

// examora grade SCAN... [--csv OUT.csv]
// Reads the scanned answer sheets (PDF, PNG, JPEG or TIFF files), stores every sheet read
// without doubt against its exam in one transaction, lists each page that needs a look (a
// doubtful mark, a sheet stored already, a page that is no sheet of the bank, a damaged file)
// with its reason on standard error, and with --csv writes every sheet as CSV. Exit code 0 when
// every sheet was read and stored, 1 when some need a look in the window, 2 on an error.
int runGrade(const QStringList& arguments);

} // namespace examora
