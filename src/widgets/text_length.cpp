/*
 * Counts and steps through UTF-16 text by whole characters, taking a surrogate pair as one.
 */
#include "widgets/text_length.h"

namespace examora
{

namespace
{

bool startsPair(QStringView text, qsizetype i)
{
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
}

} // namespace

int characterCount(QStringView text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); i += startsPair(text, i) ? 2 : 1)
        ++n;
    return n;
}

qsizetype characterStart(QStringView text, qsizetype at)
{
    // Needs at to be 1 or more, as it steps back without testing for the start.
    return at >= 2 && startsPair(text, at - 2) ? at - 2 : at - 1;
}

qsizetype characterBoundary(QStringView text, qsizetype at)
{
    // Between the halves of a pair at 0, position 1 becomes 2.
    return at > 0 && startsPair(text, at - 1) ? at + 1 : at;
}

} // namespace examora
