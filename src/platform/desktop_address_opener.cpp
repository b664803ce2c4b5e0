#include "platform/desktop_address_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace examora
{

QUrl DesktopAddressOpener::urlOf(const QString& address)
{
    const QLatin1StringView file("file://");
    if (address.startsWith(file, Qt::CaseInsensitive))
        return QUrl::fromLocalFile(address.mid(file.size()));
    return QUrl(address, QUrl::TolerantMode);
}

void DesktopAddressOpener::openAddress(const QString& address)
{
    // Failures stay silent.
    QDesktopServices::openUrl(urlOf(address));
}

} // namespace examora
