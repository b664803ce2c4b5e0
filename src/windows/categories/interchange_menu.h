#pragma once

#include <functional>

class QMenuBar;
class QWidget;

namespace examora
{

class Database;
struct Platform;

// Adds the File menu (mnuFile) with Import Questions… (mnuImport), the check box Import Questions
// Already in the Bank (mnuImportDuplicates, clear at every start) and Export Questions…
// (mnuExport) to the main window's menu bar. `store` gives the open data file (none while the
// window has none); `reloadCategories` is called before each command, so that the window
// writes back what it shows, and after an import, so that it lists the new categories.
void add_interchange_menu(QMenuBar* bar, Platform& platform, std::function<Database*()> store,
                          std::function<void()> reloadCategories);

// The two commands, for the menu and for tests.
void import_questions_command(QWidget* parent, Platform& platform, Database& store,
                              const std::function<void()>& reloadCategories,
                              bool duplicates = false);
void export_questions_command(QWidget* parent, Platform& platform, Database& store,
                              const std::function<void()>& reloadCategories);

} // namespace examora
