#include "core/formula_guard.h"

namespace examora
{

QString guardFormula(const QString& field)
{
    static const QString kStarts = QStringLiteral("=+-@\t\r");
    qsizetype first = 0;
    while (first < field.size() && field[first] == QLatin1Char('\''))
        ++first;
    if (first < field.size() && kStarts.contains(field[first]))
        return QLatin1Char('\'') + field;
    return field;
}

} // namespace examora
