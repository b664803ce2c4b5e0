#pragma once

class QWidget;

namespace examora
{

class Database;
struct Platform;

// Opens the print utility modally and returns when it closes.
void show_print_utility(Platform& platform, Database& store, QWidget* parent);

} // namespace examora
