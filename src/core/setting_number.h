#pragma once

#include <QString>

namespace examora
{

// A setting read as a number, as the readers of Print, Server and TFClear do. Throws 13
// (type mismatch) when the text is not a number.
int settingAsNumber(const QString& text);

} // namespace examora
