#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace examora::test
{

struct ScriptRun {
    bool finished = false; // false when cscript could not start or ran too long
    QByteArray out;
    QByteArray err;
    // From the closing line "N passed, N failed"; -1 when the line is missing (Wine prints
    // nothing at all for a VBScript error).
    int passed = -1;
    int failed = -1;
    QString report() const; // output and errors, for a failed test's message
};

// Wine's cscript with a prefix of its own for one test run: created on the first run (some
// seconds), without a display and without the installer prompts, removed at the end.
class WineCscript
{
public:
    WineCscript();
    ~WineCscript();
    WineCscript(const WineCscript&) = delete;
    WineCscript& operator=(const WineCscript&) = delete;

    // Empty when wine is there; otherwise why not.
    QString unavailable() const;

    // Runs `script` (a file name in `folder`) with `folder` as working folder; output goes to
    // files beside it, never through pipes.
    ScriptRun run(const QString& folder, const QString& script, int timeoutMs = 120000);

private:
    QString wine_;
    QTemporaryDir prefix_;
};

} // namespace examora::test
