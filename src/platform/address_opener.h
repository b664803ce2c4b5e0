#pragma once

#include <QUrl>

namespace examora
{

// Hands a web address or a file's address to the desktop's default handler; it does not wait
// and reports nothing when no handler starts. A file's address is made with
// QUrl::fromLocalFile, so a path holding "#", "?" or "%" still names that file.
class AddressOpener
{
public:
    virtual ~AddressOpener() = default;
    virtual void openAddress(const QUrl& address) = 0;
};

} // namespace examora
