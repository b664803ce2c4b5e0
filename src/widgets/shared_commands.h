#pragma once

#include <QString>
#include <QUrl>

namespace examora
{

class AddressOpener;
class Error;
class Prompt;

// The base address of the help pages and of the product web site: the help site's folder as a
// file address without a trailing slash.
QUrl help_site(const QString& helpFolder);
// The address of a page of the help site: `page` ("/help/index.htm") below the site's folder.
QUrl help_page(const QUrl& site, const QString& page);

// Hands an address to the desktop's default handler; reports nothing.
void open_address(AddressOpener& opener, const QUrl& address);
void show_help_index(AddressOpener& opener, const QUrl& site);
void show_website(AddressOpener& opener, const QUrl& site);

// The program's standard box for an unexpected error of a tool.
void report_critical_error(Prompt& prompt, const Error& error);

} // namespace examora
