#include "widgets/shared_commands.h"

#include "core/error.h"
#include "platform/address_opener.h"
#include "platform/prompt.h"

#include <QDir>
#include <QUrl>

namespace examora
{

QString help_site(const QString& helpFolder)
{
    return QUrl::fromLocalFile(QDir::cleanPath(helpFolder)).toString();
}

void open_address(AddressOpener& opener, const QString& address)
{
    opener.openAddress(address);
}

void show_help_index(AddressOpener& opener, const QString& site)
{
    open_address(opener, site + QStringLiteral("/help/index.htm"));
}

void show_website(AddressOpener& opener, const QString& site)
{
    open_address(opener, site);
}

void report_critical_error(Prompt& prompt, const Error& error)
{
    prompt.show(QStringLiteral("A critical error has occurred\r") + errorText(error),
                kCriticalCaption, MessageIcon::Critical, MessageButtons::Ok);
}

} // namespace examora
