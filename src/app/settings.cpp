/*
 * Keeps settings as texts in QSettings, under one "Properties/" prefix that reading and writing
 * share, and turns such a text into a whole number.
 */
#include "app/settings.h"

#include "app/version.h"
#include "store/error.h"

#include <QSettings>

namespace examora
{

namespace
{
QString pathOf(const QString& key)
{
    return QStringLiteral("Properties/") + key;
}
} // namespace

QString DesktopSettings::read(const QString& key, const QString& defaultValue)
{
    QSettings s(kProgramTitle, kProgramTitle);
    return s.value(pathOf(key), defaultValue).toString();
}

void DesktopSettings::write(const QString& key, const QString& value)
{
    QSettings s(kProgramTitle, kProgramTitle);
    s.setValue(pathOf(key), value);
    s.sync();
}

int settingAsNumber(const QString& text)
{
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    // The range is tested before rounding: 32767.4 passes and gives 32767, while 32767.5 throws.
    if (!ok || n < -32768.5 || n >= 32767.5)
        throw Error(13, QStringLiteral("Type mismatch"));
    return qRound(n);
}

} // namespace examora
