#pragma once

#include <QString>
#include <functional>

namespace examora
{

class Database;
struct Platform;

// What the exam generator wizard passes to the server page writer: the texts of its title,
// instructions, mail address, mail server and password boxes and the state of its mail box.
struct ServerExamOptions {
    QString title;
    QString instructions;
    QString email;
    QString server;
    QString password;
    bool mailResults = false;
};

// Writes the exam in OUT_BIN as an Active Server Page: asks for the file, writes the head of
// variables and the engine text of `script`, then calls `showServerPrompt` unless the Server
// setting is 1. Every failure is reported as a critical error and ends the run.
void create_asp(Platform& platform, Database& store, const ServerExamOptions& options,
                const std::function<void()>& showServerPrompt);

inline const QString kAspFilter = QStringLiteral("Active Server Pages (*.asp)|*.asp");

} // namespace examora
