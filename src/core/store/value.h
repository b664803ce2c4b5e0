#pragma once

#include "core/store/schema.h"

#include <QDateTime>
#include <QVariant>

namespace examora
{

// The form in which MODIFIED and every date-time is stored: sortable, to the millisecond.
inline constexpr const char* kStoredDateTimeFormat = "yyyy-MM-dd HH:mm:ss.zzz";

// Converts a value written to a column into the form the column stores. A null QVariant is the
// column without a value. Throws 3421 when the value does not fit the column's type and 3163
// when a text is longer than the column takes.
QVariant toStored(const ColumnDef& column, const QVariant& value);

// Converts a stored value back into the program's form for the column: texts as QString,
// integers as int, booleans as bool, date-times as QDateTime; Null as a null QVariant.
QVariant fromStored(const ColumnDef* column, const QVariant& stored);

// A value read into a text box: throws 94 when the column holds no value.
QString textOf(const QVariant& value);

// A value read into a check box (0 or 1) or an option button: throws 94 when Null.
int intOf(const QVariant& value);
bool boolOf(const QVariant& value);

// Removes the blanks (spaces only, not tabs or line breaks) at both ends of a text.
QString trimBlanks(const QString& text);

// A text that is empty once blanks are removed at both ends; a column without a value too.
bool isBlank(const QVariant& value);
bool isBlank(const QString& text);

// The program's own comparison with a text: a stored 1 equals "1".
bool equalsText(const QVariant& value, const QString& text);

} // namespace examora
