#pragma once

#include "app/address_opener.h"

namespace examora
{

// Opens addresses with the desktop's default handler (QDesktopServices).
class DesktopAddressOpener : public AddressOpener
{
public:
    void openAddress(const QString& address) override;
};

} // namespace examora
