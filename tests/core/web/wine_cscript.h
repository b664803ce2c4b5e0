#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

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

// One cscript run started without waiting for it, so that several run side by side.
class PendingScript
{
public:
    ~PendingScript();
    PendingScript(const PendingScript&) = delete;
    PendingScript& operator=(const PendingScript&) = delete;

    bool running() const;
    ScriptRun wait(int timeoutMs = 120000);

private:
    friend class WineCscript;
    PendingScript() = default;

    std::unique_ptr<QProcess> process_;
    QString outPath_;
    QString errPath_;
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
    // The same, without waiting: all runs share the prefix, as processes of one machine.
    std::unique_ptr<PendingScript> start(const QString& folder, const QString& script);

private:
    QString wine_;
    QTemporaryDir prefix_;
};

} // namespace examora::test
