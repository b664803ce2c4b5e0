#pragma once

#include <QString>

namespace examora
{

// The form in which MODIFIED and every date-time is stored: sortable, to the millisecond.
inline constexpr const char* kStoredDateTimeFormat = "yyyy-MM-dd HH:mm:ss.zzz";

// Removes the blanks (spaces only, not tabs or line breaks) at both ends of a text.
QString trimBlanks(const QString& text);

// A text that is empty once blanks are removed at both ends.
bool isBlank(const QString& text);

} // namespace examora
