#include "widgets/shared_commands.h"

#include "core/error.h"
#include "platform/address_opener.h"
#include "platform/prompt.h"

#include <QDir>

namespace examora
{

QUrl help_site(const QString& helpFolder)
{
    return QUrl::fromLocalFile(QDir::cleanPath(helpFolder));
}

QUrl help_page(const QUrl& site, const QString& page)
{
    // The path is joined as a path, never parsed as an address: a folder named "a#b" stays one.
    QUrl address = site;
    address.setPath(site.path() + page);
    return address;
}

void open_address(AddressOpener& opener, const QUrl& address)
{
    opener.openAddress(address);
}

void show_help_index(AddressOpener& opener, const QUrl& site)
{
    open_address(opener, help_page(site, QStringLiteral("/help/index.htm")));
}

void show_website(AddressOpener& opener, const QUrl& site)
{
    open_address(opener, site);
}

void report_critical_error(Prompt& prompt, const Error& error)
{
    prompt.show(QStringLiteral("A critical error has occurred\r") + errorText(error),
                kCriticalCaption, MessageIcon::Critical, MessageButtons::Ok);
}

} // namespace examora
