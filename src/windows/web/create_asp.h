#pragma once

#include "core/web/server_page.h"
#include "platform/save_as_chooser.h"

#include <QString>
#include <functional>
#include <vector>

namespace examora
{

class Database;
struct Platform;

// Writes the exam in OUT_BIN as an Active Server Page: asks for the file, writes the head of
// variables and the engine text of `script` (or, for a PHP page, the head and the PHP engine
// built into the program), then calls `showServerPrompt` unless the Server
// setting is 1. Every failure is reported as a critical error and ends the run.
// The exam is recorded under the page's identifier, from the bank rows `questionIds` that the
// selection took.
void create_asp(Platform& platform, Database& store, const ServerExamOptions& options,
                const std::function<void()>& showServerPrompt,
                const std::vector<qint64>& questionIds = {});

// The file types of the server exam: the Active Server Page, or the PHP page.
inline const QString kAspFilter =
    QStringLiteral("Active Server Pages (*.asp)|*.asp|PHP pages (*.php)|*.php");
inline constexpr int kPhpPage = 1; // the file type of the second

// Whether the chosen file gets the PHP page: its file type, or a name ending in .php.
bool isPhpChoice(const SaveAsChoice& choice);

} // namespace examora
