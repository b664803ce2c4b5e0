#pragma once

#include <QString>
#include <QStringList>

namespace examora
{

// A text without the characters XML 1.0 cannot carry (control characters other than tab and
// line breaks, unpaired surrogates, U+FFFE and U+FFFF), with a note when some were left out.
QString xmlSafe(const QString& text, QStringList& notes);

// The name a question is given in a file that wants one: the start of its text, or "Question n".
QString questionName(const QString& text, int number);

} // namespace examora
