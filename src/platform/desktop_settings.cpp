/*
 * Keeps texts in QSettings, with the one name as both organisation and application and each key
 * under "Properties/".
 */
#include "platform/desktop_settings.h"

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
    QSettings s(application_, application_);
    return s.value(pathOf(key), defaultValue).toString();
}

void DesktopSettings::write(const QString& key, const QString& value)
{
    QSettings s(application_, application_);
    s.setValue(pathOf(key), value);
    // Writes the change out now instead of at some later moment.
    s.sync();
}

} // namespace examora
