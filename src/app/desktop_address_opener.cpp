#include "app/desktop_address_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace examora
{

void DesktopAddressOpener::openAddress(const QString& address)
{
    // A file:// address keeps its path as given; failures stay silent.
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

} // namespace examora
