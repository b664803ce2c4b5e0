#pragma once

#include <QStringList>

namespace examora
{

// The program's own words that a dictionary does not know: its name and the words of its
// captions and messages. The program's spelling accepts them from the start, in any language,
// without adding them to the user's word list.
const QStringList& programWords();

} // namespace examora
