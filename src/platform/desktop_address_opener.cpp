#include "platform/desktop_address_opener.h"

#include <QDesktopServices>

namespace examora
{

void DesktopAddressOpener::openAddress(const QUrl& address)
{
    // Failures stay silent.
    QDesktopServices::openUrl(address);
}

} // namespace examora
