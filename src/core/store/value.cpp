/*
 * Trims by moving two indexes inward until they meet, so a text of spaces alone becomes empty,
 * which isBlank relies on.
 */
#include "core/store/value.h"

namespace examora
{

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

bool isBlank(const QString& text)
{
    return trimBlanks(text).isEmpty();
}

} // namespace examora
