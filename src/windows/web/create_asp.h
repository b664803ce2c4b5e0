#pragma once

#include "core/web/server_page.h"

#include <QString>
#include <functional>
#include <vector>

namespace examora
{

class Database;
struct Platform;

// Writes the exam in OUT_BIN as an Active Server Page: asks for the file, writes the head of
// variables and the engine text of `script`, then calls `showServerPrompt` unless the Server
// setting is 1. Every failure is reported as a critical error and ends the run.
// The exam is recorded under the page's identifier, from the bank rows `questionIds` that the
// selection took.
void create_asp(Platform& platform, Database& store, const ServerExamOptions& options,
                const std::function<void()>& showServerPrompt,
                const std::vector<qint64>& questionIds = {});

inline const QString kAspFilter = QStringLiteral("Active Server Pages (*.asp)|*.asp");

} // namespace examora
