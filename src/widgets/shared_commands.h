#pragma once

#include <QString>

namespace examora
{

class AddressOpener;
class Error;
class Prompt;

// The base address of the help pages and of the product web site: the help site's folder as a
// file:// address without a trailing slash.
QString help_site(const QString& helpFolder);

// Hands an address to the desktop's default handler; reports nothing.
void open_address(AddressOpener& opener, const QString& address);
void show_help_index(AddressOpener& opener, const QString& site);
void show_website(AddressOpener& opener, const QString& site);

// The program's standard box for an unexpected error of a tool.
void report_critical_error(Prompt& prompt, const Error& error);

} // namespace examora
