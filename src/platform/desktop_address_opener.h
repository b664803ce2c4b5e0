#pragma once

#include "platform/address_opener.h"

namespace examora
{

// Opens addresses with the desktop's default handler (QDesktopServices).
class DesktopAddressOpener : public AddressOpener
{
public:
    void openAddress(const QUrl& address) override;
};

} // namespace examora
