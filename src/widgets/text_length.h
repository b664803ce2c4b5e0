#pragma once

#include <QStringView>

namespace examora
{

// Texts are counted as the store counts them: in whole characters (Unicode code points), so that
// a character outside the Basic Multilingual Plane, kept as two UTF-16 units, counts once.

// Characters in `text`; a UTF-16 unit that is half of no pair counts as one.
int characterCount(QStringView text);

// Where the character that ends at `at` begins: one or two units before it.
qsizetype characterStart(QStringView text, qsizetype at);

// `at` moved forward off the second half of a pair, so that no cut there splits a character.
qsizetype characterBoundary(QStringView text, qsizetype at);

} // namespace examora
