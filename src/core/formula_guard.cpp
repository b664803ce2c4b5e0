/*
 * Adds and removes the apostrophe guard; unguardFormula asks guardFormula what it would have
 * guarded, so both follow one rule.
 */
#include "core/formula_guard.h"

namespace examora
{

QString guardFormula(const QString& field)
{
    static const QString kStarts = QStringLiteral("=+-@\t\r");
    // Skipping leading apostrophes means "'=1" becomes "''=1", which unguards to "'=1" again.
    qsizetype first = 0;
    while (first < field.size() && field[first] == QLatin1Char('\''))
        ++first;
    if (first < field.size() && kStarts.contains(field[first]))
        return QLatin1Char('\'') + field;
    return field;
}

QString unguardFormula(const QString& field)
{
    if (field.startsWith(QLatin1Char('\'')) && guardFormula(field.sliced(1)) != field.sliced(1))
        return field.sliced(1);
    return field;
}

} // namespace examora
