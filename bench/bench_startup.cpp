// Times the program's start-up as a whole process, from exec to the first category shown
// (startup_probe printing its line), on a bank of 100,000 questions in 500 categories, against
// the sqlite3 shell's "VACUUM INTO" of the same file followed by an fsync of the copy, and
// prints the ratio.
//
//   bench_startup [--questions=N] [--runs=N] [--folder=DIR]
//
// The two run in turn, each from a fresh copy of the bank in the page cache, so both read the
// same bytes; the start-up also renames the compacted file into place and flushes its folder.
#include "bank_generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace examora;

namespace
{

void copyFresh(const QString& bank, const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (!QFile::copy(bank, QDir(folder).filePath("data.mdb")))
        qFatal("cannot copy the bank");
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString option(const QStringList& args, const QString& name, const QString& fallback)
{
    for (const QString& a : args)
        if (a.startsWith("--" + name + "="))
            return a.mid(name.size() + 3);
    return fallback;
}

void flushFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0)
        qFatal("cannot flush %s", qPrintable(path));
    ::close(fd);
}

// Runs a program to its end; the time is up to the end or, with `untilLine`, up to the first
// line it prints (the probe's first category shown: the program's exit is no part of its
// start-up).
double timed(const QString& program, const QStringList& arguments, const QString& folder,
             bool untilLine = false)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setWorkingDirectory(folder);
    QElapsedTimer t;
    t.start();
    p.start();
    double ms = 0;
    if (untilLine) {
        while (!p.canReadLine() && p.waitForReadyRead(-1)) {
        }
        ms = t.nsecsElapsed() / 1e6;
    }
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
    return untilLine ? ms : t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int questions = option(args, "questions", "100000").toInt();
    const int runs = option(args, "runs", "7").toInt();
    QTemporaryDir work(
        QDir(option(args, "folder", QDir::currentPath())).filePath("bench-startup-XXXXXX"));
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty())
        qFatal("sqlite3 shell not found");
    const QString probe = QDir(QCoreApplication::applicationDirPath()).filePath("startup_probe");

    const QString bank = work.filePath("bank.mdb");
    bench::BankShape shape;
    shape.questions = questions;
    shape.categories = std::max(1, questions / 200);
    bench::writeQuestionBank(bank, shape);
    std::printf("bank: %d questions in %d categories, %.1f MB\n", shape.questions, shape.categories,
                QFile(bank).size() / 1e6);

    // The program starts headless, with settings of its own.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(work.filePath("config")));

    std::vector<double> startup, vacuum, ratio;
    for (int i = 0; i < runs; ++i) {
        const QString a = work.filePath("program");
        copyFresh(bank, a);
        startup.push_back(timed(probe, {a}, a, true));

        const QString b = work.filePath("shell");
        copyFresh(bank, b);
        QElapsedTimer t;
        t.start();
        timed(shell, {QDir(b).filePath("data.mdb"), "VACUUM INTO 'data1.mdb'"}, b);
        flushFile(QDir(b).filePath("data1.mdb"));
        vacuum.push_back(t.nsecsElapsed() / 1e6);
        ratio.push_back(startup.back() / vacuum.back());
    }
    std::printf("start-up, exec to first category (median of %d): %8.1f ms\n", runs,
                median(startup));
    std::printf("sqlite3 VACUUM INTO and fsync:                     %8.1f ms\n", median(vacuum));
    std::printf("ratio start-up / bare compaction, median of the pairs: %.2f (goal at most 1.2)\n",
                median(ratio));
    return 0;
}
