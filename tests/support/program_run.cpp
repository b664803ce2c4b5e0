#include "program_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace examora::test
{

ProgramRun runProgram(const QString& program, const QStringList& args, const QString& home,
                      const QString& folder, rlim_t addressSpace)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    // A login session's own folder, which Qt Gui looks for (else it says it made one).
    const QString runtime = home + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", runtime);

    QProcess p;
    p.setProcessEnvironment(env);
    if (addressSpace != 0)
        p.setChildProcessModifier([addressSpace] {
            const rlimit limit{addressSpace, addressSpace};
            ::setrlimit(RLIMIT_AS, &limit);
        });
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    // Generous for a machine under load; a run that did not start or did not end within it
    // is no exit code of the program (QProcess says 0 for both), and says why on its error.
    const bool ended = p.waitForFinished(300000);
    const QString why = p.errorString(); // before a kill makes it a crash
    if (!ended && p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    ProgramRun run{ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                   QString::fromUtf8(p.readAllStandardOutput()),
                   QString::fromUtf8(p.readAllStandardError())};
    if (!ended)
        run.err += QStringLiteral("[the run of %1 failed: %2]\n").arg(program, why);
    return run;
}

} // namespace examora::test
