#pragma once

#include <QString>

namespace examora
{

// Hands a web address or a file:// address to the desktop's default handler; it does not wait
// and reports nothing when no handler starts.
class AddressOpener
{
public:
    virtual ~AddressOpener() = default;
    virtual void openAddress(const QString& address) = 0;
};

} // namespace examora
