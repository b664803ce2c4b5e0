// Times the main window's start-up on a bank of 100,000 questions in 500 categories against the
// bare compaction of the same file by the sqlite3 shell ("VACUUM INTO"), and prints the ratio.
//
//   bench_startup [--questions=N] [--runs=N] [--folder=DIR]
//
// Each run starts from a fresh copy of the bank in the page cache, so both sides read the same
// bytes; the start-up also flushes the compacted file to disk and renames it into place.
#include "bank_generator.h"
#include "platform/platform.h"
#include "quiet_platform.h"
#include "windows/categories/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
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

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int questions = option(args, "questions", "100000").toInt();
    const int runs = option(args, "runs", "5").toInt();
    QTemporaryDir work(
        QDir(option(args, "folder", QDir::currentPath())).filePath("bench-startup-XXXXXX"));
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty())
        qFatal("sqlite3 shell not found");

    const QString bank = work.filePath("bank.mdb");
    bench::BankShape shape;
    shape.questions = questions;
    shape.categories = std::max(1, questions / 200);
    bench::writeQuestionBank(bank, shape);
    std::printf("bank: %d questions in %d categories, %.1f MB\n", shape.questions, shape.categories,
                QFile(bank).size() / 1e6);

    std::vector<double> startup, vacuum;
    for (int i = 0; i < runs; ++i) {
        const QString a = work.filePath("program");
        copyFresh(bank, a);
        bench::QuietPlatform quiet(a);
        {
            FrmMain window(quiet.platform);
            QElapsedTimer t;
            t.start();
            window.Form_Load();
            startup.push_back(t.nsecsElapsed() / 1e6);
            if (window.row_count() != shape.categories)
                qFatal("start-up showed %d categories", window.row_count());
        }

        const QString b = work.filePath("shell");
        copyFresh(bank, b);
        QElapsedTimer t;
        t.start();
        const int rc =
            QProcess::execute(shell, {QDir(b).filePath("data.mdb"),
                                      "VACUUM INTO '" + QDir(b).filePath("data1.mdb") + "'"});
        vacuum.push_back(t.nsecsElapsed() / 1e6);
        if (rc != 0)
            qFatal("sqlite3 VACUUM INTO failed");
    }
    const double s = median(startup);
    const double v = median(vacuum);
    std::printf("start-up (median of %d): %8.1f ms\n", runs, s);
    std::printf("VACUUM INTO by sqlite3:  %8.1f ms\n", v);
    std::printf("ratio start-up / bare compaction: %.2f (target at most 1.30)\n", s / v);
    return 0;
}
