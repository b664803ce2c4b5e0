#pragma once

#include <functional>

class QMenu;
class QWidget;

namespace examora
{

class CommandGuard;
class Database;
struct Platform;

// Adds Import Results... (mnuImportResults) and Exam Statistics (mnuStatistics) to the main
// window's File menu. `store` gives the open data file (none while the window has none).
void add_results_menu(QMenu* file, QWidget* window, Platform& platform, const CommandGuard& guard,
                      std::function<Database*()> store);

// Import Results...: a results file chosen with the Open chooser, stored, and its report shown.
void import_results_command(QWidget* parent, Platform& platform, Database& store);

inline constexpr const char* kResultsFilter = "Results Files (*.csv)|*.csv";

} // namespace examora
