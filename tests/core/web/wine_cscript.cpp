/*
 * Runs a script under Wine's cscript in a throwaway prefix and turns its output files into a
 * ScriptRun. start() launches the process with both streams sent to files named after the script;
 * wait() ends it if need be, reads those files and parses the closing tally, and run() is the two
 * in a row. A WineCscript has to outlive the runs it started, since its destructor stops the
 * wineserver they share.
 */
#include "wine_cscript.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace examora::test
{

namespace
{

QProcessEnvironment wineEnvironment(const QString& prefix)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WINEPREFIX"), prefix);
    env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // No Mono or Gecko installer dialogs while the prefix is created.
    env.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    // With both display variables gone, Wine finds no desktop even when the tests run inside a
    // graphical session.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QString ScriptRun::report() const
{
    // Standard output is shown whole, but of the errors just the last 2000 bytes, where the latest
    // messages stand.
    return QStringLiteral("--- output\n") + QString::fromLocal8Bit(out) +
           QStringLiteral("--- errors\n") + QString::fromLocal8Bit(err.right(2000));
}

WineCscript::WineCscript() : wine_(QStandardPaths::findExecutable(QStringLiteral("wine"))) {}

WineCscript::~WineCscript()
{
    // Ends this prefix's wineserver (and nothing else) before its folder goes.
    const QString server = QStandardPaths::findExecutable(QStringLiteral("wineserver"));
    if (!server.isEmpty() && prefix_.isValid()) {
        QProcess p;
        p.setProcessEnvironment(wineEnvironment(prefix_.path()));
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(server, {QStringLiteral("-k")});
        // prefix_ is a member and so is destroyed after this body: its folder is still there while
        // the command runs.
        p.waitForFinished(10000);
    }
}

QString WineCscript::unavailable() const
{
    if (wine_.isEmpty())
        return QStringLiteral("wine is not installed (scripts/setup.sh installs it)");
    if (!prefix_.isValid())
        return QStringLiteral("no temporary folder for the wine prefix");
    return {};
}

ScriptRun WineCscript::run(const QString& folder, const QString& script, int timeoutMs)
{
    return start(folder, script)->wait(timeoutMs);
}

std::unique_ptr<PendingScript> WineCscript::start(const QString& folder, const QString& script)
{
    std::unique_ptr<PendingScript> pending(new PendingScript);
    const QDir dir(folder);
    // The names come from the script alone, so two runs of one script in the same folder at once
    // would share these files.
    pending->outPath_ = dir.filePath(script + QStringLiteral(".out"));
    pending->errPath_ = dir.filePath(script + QStringLiteral(".err"));
    pending->process_ = std::make_unique<QProcess>();
    QProcess& p = *pending->process_;
    p.setProcessEnvironment(wineEnvironment(prefix_.path()));
    p.setWorkingDirectory(folder);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(pending->outPath_);
    p.setStandardErrorFile(pending->errPath_);
    p.start(wine_, {QStringLiteral("cscript.exe"), QStringLiteral("//nologo"), script});
    return pending;
}

PendingScript::~PendingScript()
{
    // Covers a run that was dropped without wait().
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

bool PendingScript::running() const
{
    return process_->state() != QProcess::NotRunning;
}

ScriptRun PendingScript::wait(int timeoutMs)
{
    ScriptRun result;
    QProcess& p = *process_;
    // The process may have ended already while the caller's event loop ran.
    if (p.state() != QProcess::NotRunning && p.waitForStarted(30000))
        p.waitForFinished(timeoutMs);
    // A failed start also leaves the state at NotRunning, so the error is needed to tell it from a
    // script that ended. The exit code plays no part.
    result.finished = p.state() == QProcess::NotRunning && p.error() != QProcess::FailedToStart;
    if (!result.finished) {
        // Stops the writing before the files are read; what the script printed up to the timeout
        // is still returned.
        p.kill();
        p.waitForFinished(5000);
    }
    result.out = readAll(outPath_);
    result.err = readAll(errPath_);

    // In multiline mode $ matches before the line feed only, so \r? takes up the carriage return
    // of a Windows line end. "12 passed, 0 failed" gives 12 and 0.
    static const QRegularExpression closing(QStringLiteral("^(\\d+) passed, (\\d+) failed\\r?$"),
                                            QRegularExpression::MultilineOption);
    const auto match = closing.match(QString::fromLocal8Bit(result.out));
    if (match.hasMatch()) {
        result.passed = match.captured(1).toInt();
        result.failed = match.captured(2).toInt();
    }
    return result;
}

} // namespace examora::test
