#pragma once

#include <QString>
#include <QVariant>

namespace examora
{

// The columns of the five responses and of their correct-answer flags, A to E.
inline constexpr const char* kResponseColumns[5] = {"RESPONSEA", "RESPONSEB", "RESPONSEC",
                                                    "RESPONSED", "RESPONSEE"};
inline constexpr const char* kCheckColumns[5] = {"CHECK_A", "CHECK_B", "CHECK_C", "CHECK_D",
                                                 "CHECK_E"};

// A text as the write-back keeps it: every line feed and every carriage return becomes one
// space, so a line break typed as CR LF becomes two. Surrounding blanks are kept here; the
// store gets the text without them.
QString withoutLineBreaks(const QString& text);

// The key of the edited category from the text of the Counter setting, or a null value when
// the text is no whole number (a statement bound to it then matches no question).
QVariant categoryKeyOf(const QString& counter);

// The text of the Count Selected Questions box: lines separated by a lone carriage return, the
// edited category's count first.
QString selectedCountMessage(int inCategory, int inAll);

} // namespace examora
