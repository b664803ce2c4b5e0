// The peak memory of the program's long tasks on a large bank (1,000,000 questions unless
// --questions says otherwise), each run as its own process and measured with wait4's
// getrusage (ru_maxrss), beside its wall and CPU time: start-up, the export in every format,
// the import of every format into an empty bank, both web pages and the print utility's test
// and key from the marked questions, and the question editor opened on a category of all the
// questions (a bank of its own), stepped to the last question and back one. The goal is under
// 200 MB for each.
//
//   bench_memory [--questions=N] [--folder=DIR] [--only=GROUP,...]
//
// --only runs some of the groups: startup, interchange (exports and imports), pages, print,
// editor.
// The banks and files are made in a fresh folder under DIR and removed at the end.
#include "bank_generator.h"
#include "core/store/category_repository.h"
#include "core/store/database.h"
#include "core/store/datafile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace examora;

namespace
{

struct Usage {
    double wallMs = 0;
    double cpuMs = 0;
    long peakKb = 0;
    int exitCode = -1;
};

double millis(const timeval& t)
{
    return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0;
}

// Runs the program with the arguments in `folder`, its output thrown away, and measures it.
Usage run(const QString& program, const QStringList& arguments, const QString& folder)
{
    std::vector<QByteArray> args{QFile::encodeName(program)};
    for (const QString& a : arguments)
        args.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray where = QFile::encodeName(folder);
    QElapsedTimer timer;
    std::fflush(stdout); // else the child writes what this process has not yet written
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(where.constData()) != 0)
            _exit(127);
        FILE* null = std::freopen("/dev/null", "w", stdout);
        FILE* nullErr = std::freopen("/dev/null", "w", stderr);
        (void)null;
        (void)nullErr;
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Usage u;
    u.wallMs = double(timer.nsecsElapsed()) / 1e6;
    u.cpuMs = millis(usage.ru_utime) + millis(usage.ru_stime);
    u.peakKb = usage.ru_maxrss;
    u.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return u;
}

void show(const char* what, const Usage& u)
{
    std::printf("%-28s %9.0f ms (CPU %9.0f ms)  peak %7.1f MB%s%s\n", what, u.wallMs, u.cpuMs,
                double(u.peakKb) / 1024.0, u.peakKb > 200 * 1024 ? "  (over 200 MB)" : "",
                u.exitCode == 0 || u.exitCode == 1 ? "" : "  FAILED");
    std::fflush(stdout);
}

void freshBank(const QString& folder)
{
    const QString bank = QDir(folder).filePath("data.mdb");
    QFile::remove(bank);
    createDataFile(bank, QStringLiteral("' engine\r\n"), false);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The start-up shows the main window: on the offscreen platform when there is no display.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int questions = 1000000;
    QString parent = QDir::currentPath();
    QStringList only; // the groups to run, every one when empty
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith("--questions="))
            questions = arg.mid(12).toInt();
        else if (arg.startsWith("--folder="))
            parent = arg.mid(9);
        else if (arg.startsWith("--only="))
            only = arg.mid(7).split(QLatin1Char(','));
        else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    const auto wanted = [&](const char* group) {
        return only.isEmpty() || only.contains(QLatin1String(group));
    };
    QTemporaryDir folder(QDir(parent).filePath("bench-memory-XXXXXX"));
    if (!folder.isValid())
        qFatal("cannot make a folder under %s", qPrintable(parent));
    // Two copies of the program, each beside its own bank, as a portable installation finds it.
    const QString bankFolder = folder.filePath("bank");
    const QString emptyFolder = folder.filePath("empty");
    QDir().mkpath(bankFolder);
    QDir().mkpath(emptyFolder);
    const QString program = QDir(bankFolder).filePath("examora");
    const QString programToo = QDir(emptyFolder).filePath("examora");
    if (!QFile::copy(QStringLiteral(EXAMORA_PROGRAM), program) ||
        !QFile::copy(QStringLiteral(EXAMORA_PROGRAM), programToo))
        qFatal("cannot copy the program");

    bench::BankShape shape;
    shape.questions = questions;
    shape.categories = 100;
    QElapsedTimer timer;
    timer.start();
    bench::writeQuestionBank(QDir(bankFolder).filePath("data.mdb"), shape);
    std::printf("bank: %d questions in %d categories, %.0f%% marked, %.1f MB, written in %.1f s\n",
                questions, shape.categories, shape.markedFraction * 100,
                double(QFileInfo(QDir(bankFolder).filePath("data.mdb")).size()) / 1e6,
                double(timer.elapsed()) / 1000);
    QStringList everyCategory;
    {
        auto db = Database::open(QDir(bankFolder).filePath("data.mdb"));
        for (const Category& c : CategoryRepository(*db).all())
            everyCategory << QStringLiteral("--category") << c.category;
    }

    if (wanted("startup"))
        show("start-up", run(QStringLiteral(EXAMORA_STARTUP_PROBE), {bankFolder}, bankFolder));
    const struct {
        const char* name;
        const char* file;
    } formats[] = {
        {"GIFT", "all.gift"}, {"Moodle XML", "all.xml"}, {"CSV", "all.csv"}, {"QTI", "all.zip"}};
    for (const auto& f : formats) {
        if (!wanted("interchange"))
            break;
        const QString out = folder.filePath(QLatin1String(f.file));
        show(qPrintable(QStringLiteral("export %1").arg(QLatin1String(f.name))),
             run(program, QStringList{QStringLiteral("export"), out} + everyCategory, bankFolder));
        std::printf("%28s %.1f MB\n", f.file, double(QFileInfo(out).size()) / 1e6);
    }
    for (const auto& f : formats) {
        const QString file = folder.filePath(QLatin1String(f.file));
        if (QLatin1String(f.name) != QLatin1String("QTI") && wanted("interchange")) {
            freshBank(emptyFolder);
            show(qPrintable(QStringLiteral("import %1").arg(QLatin1String(f.name))),
                 run(programToo, {QStringLiteral("import"), file}, emptyFolder));
        }
        QFile::remove(file);
    }
    QFile password(folder.filePath("password.txt"));
    if (!password.open(QIODevice::WriteOnly) || password.write("secret\n") != 7)
        qFatal("cannot write the password file");
    password.close();
    if (wanted("pages")) {
        show("practice page (marked)",
             run(program,
                 {QStringLiteral("page"), QStringLiteral("practice"),
                  folder.filePath("practice.htm"), QStringLiteral("--marked")},
                 bankFolder));
        QFile::remove(folder.filePath("practice.htm"));
        show("server page (marked)", run(program,
                                         {QStringLiteral("page"), QStringLiteral("server"),
                                          folder.filePath("server.asp"), QStringLiteral("--marked"),
                                          QStringLiteral("--password-file"), password.fileName()},
                                         bankFolder));
        QFile::remove(folder.filePath("server.asp"));
    }
    if (wanted("print")) {
        // The window writes test.txt and key.txt beside the bank.
        const Usage u = run(QStringLiteral(EXAMORA_PRINT_PROBE), {bankFolder}, bankFolder);
        show("print utility (marked)", u);
        if (u.exitCode != 0) // 1 is a message box the window showed
            std::printf("%28s FAILED (exit %d)\n", "", u.exitCode);
        std::printf("%28s %.1f MB, key.txt %.1f MB\n", "test.txt",
                    double(QFileInfo(QDir(bankFolder).filePath("test.txt")).size()) / 1e6,
                    double(QFileInfo(QDir(bankFolder).filePath("key.txt")).size()) / 1e6);
        QFile::remove(QDir(bankFolder).filePath("test.txt"));
        QFile::remove(QDir(bankFolder).filePath("key.txt"));
    }
    if (wanted("editor")) {
        // A bank of its own, every question in one category: the editor opens on all of them.
        QFile::remove(QDir(bankFolder).filePath("data.mdb"));
        const QString editorBank = QDir(emptyFolder).filePath("data.mdb");
        QFile::remove(editorBank);
        bench::BankShape one = shape;
        one.categories = 1;
        bench::writeQuestionBank(editorBank, one);
        show("editor open/Last/Previous",
             run(QStringLiteral(EXAMORA_EDITOR_PROBE),
                 {QStringLiteral("--child=editor"), QStringLiteral("--bank=") + editorBank,
                  QStringLiteral("--questions=%1").arg(questions)},
                 emptyFolder));
    }
    return 0;
}
