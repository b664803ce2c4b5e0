#pragma once

#include "platform/address_opener.h"

#include <QUrl>

namespace examora
{

// Opens addresses with the desktop's default handler (QDesktopServices).
class DesktopAddressOpener : public AddressOpener
{
public:
    void openAddress(const QString& address) override;

    // The address as the desktop gets it. A file:// address names its path literally, so a file
    // name holding "#", "?" or "%" still reaches that file.
    static QUrl urlOf(const QString& address);
};

} // namespace examora
