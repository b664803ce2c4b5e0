/*
 * Rounds a setting's text to an int and throws when it isn't numeric or too large: 32767.4 gives
 * 32767, 32767.5 throws.
 */
#include "core/setting_number.h"

#include "core/error.h"

namespace examora
{

int settingAsNumber(const QString& text)
{
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    if (!ok || n < -32768.5 || n >= 32767.5)
        throw Error(ErrorNumber::TypeMismatch, QStringLiteral("Type mismatch"));
    return qRound(n);
}

} // namespace examora
