#pragma once

#include <QString>

namespace examora
{

// A field of a CSV file written for a spreadsheet, made safe to open: a spreadsheet runs a field
// that begins with =, +, -, @, a tab or a carriage return as a formula, so such a field gets an
// apostrophe in front, which the spreadsheet does not show. A field that begins with
// apostrophes followed by one of those gets one more, so that taking the first apostrophe off
// always gives back the text. Any other field is returned as it is. The server engine's results
// file follows the same rule.
QString guardFormula(const QString& field);

// The text a guarded field was made from: the first apostrophe taken off a field that
// guardFormula would have guarded without it. Any other field is returned as it is.
QString unguardFormula(const QString& field);

} // namespace examora
