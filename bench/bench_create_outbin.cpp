// Times create_outbin on a bank of 100,000 questions against the same work done by plain SQL
// statements in the sqlite3 shell on the same file, and prints the ratios.
//
//   bench_create_outbin [--questions=N] [--folder=DIR] [benchmark flags]
//
// The bank is written into a fresh folder under DIR (default: the current folder), on the
// same disk as the build so that disk syncs cost what they cost there.
#include "bank_generator.h"
#include "core/exam/create_outbin.h"
#include "core/store/database.h"
#include "core/store/recordset.h"
#include "platform/prompt.h"
#include "platform/random_source.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

using namespace examora;

namespace
{

// Any box means the routine failed: count them.
class CountingPrompt : public Prompt
{
public:
    MessageAnswer show(const QString& text, const QString&, MessageIcon, MessageButtons) override
    {
        ++shown;
        last = text;
        return MessageAnswer::Ok;
    }
    int shown = 0;
    QString last;
};

const char* const kFifteen = "QUESTION, ANSWER, RESPONSEA, RESPONSEB, RESPONSEC, RESPONSED, "
                             "RESPONSEE, EXPLANATION, CAT_KEY, QUESTION_TYPE, CHECK_A, CHECK_B, "
                             "CHECK_C, CHECK_D, CHECK_E";
const char* const kFourteen = "QUESTION, ANSWER, RESPONSEA, RESPONSEB, RESPONSEC, RESPONSED, "
                              "RESPONSEE, EXPLANATION, QUESTION_TYPE, CHECK_A, CHECK_B, CHECK_C, "
                              "CHECK_D, CHECK_E";

// The selection as plain SQL: candidates into TMP in MODIFIED order, then `draws` of them
// into OUT_BIN in random order and out of TMP.
QString plainDrawSql(int draws)
{
    return QStringLiteral(
               "BEGIN;\n"
               "DELETE FROM TMP;\n"
               "DELETE FROM OUT_BIN;\n"
               "INSERT INTO TMP (%1) SELECT %1 FROM QUESTIONS ORDER BY MODIFIED, rowid;\n"
               "CREATE TEMP TABLE drawn AS SELECT rowid AS id FROM TMP ORDER BY random() "
               "LIMIT %3;\n"
               "INSERT INTO OUT_BIN (%2) SELECT %2 FROM drawn JOIN TMP ON TMP.rowid = "
               "drawn.id ORDER BY drawn.rowid;\n"
               "DELETE FROM TMP WHERE rowid IN (SELECT id FROM drawn);\n"
               "COMMIT;\n")
        .arg(QLatin1String(kFifteen), QLatin1String(kFourteen))
        .arg(draws);
}

QString plainShuffleSql()
{
    QString q15;
    for (const QString& c : QString::fromLatin1(kFifteen).split(QStringLiteral(", ")))
        q15 +=
            (q15.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("QUESTIONS.") + c;
    return QStringLiteral("BEGIN;\n"
                          "DELETE FROM TMP;\n"
                          "DELETE FROM OUT_BIN;\n"
                          "INSERT INTO TMP (%1) SELECT %3 FROM CATEGORIES INNER JOIN QUESTIONS ON "
                          "CATEGORIES.KEY = QUESTIONS.CAT_KEY WHERE (((QUESTIONS.INCLUDE)='1')) "
                          "ORDER BY QUESTIONS.MODIFIED, QUESTIONS.rowid;\n"
                          "INSERT INTO OUT_BIN (%2) SELECT %2 FROM TMP ORDER BY random();\n"
                          "DELETE FROM TMP;\n"
                          "COMMIT;\n")
        .arg(QLatin1String(kFifteen), QLatin1String(kFourteen), q15);
}

struct Bench {
    std::unique_ptr<QTemporaryDir> folder;
    QString dataFile;
    QString shell;
    QString drawScript, shuffleScript, startScript;
    std::unique_ptr<Database> store;
    CountingPrompt prompt;
    std::unique_ptr<SeededRandom> random;
    int questions = 0;
    int draws = 100;
    int marked = 0;
};
Bench* g = nullptr;

QString writeScript(const QString& name, const QString& sql)
{
    const QString path = QDir(g->folder->path()).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(sql.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Runs a script through the sqlite3 shell on the bank; empty when it went well.
QString runShell(const QString& script)
{
    QProcess p;
    p.setProgram(g->shell);
    p.setArguments({QStringLiteral("-batch"), QStringLiteral("-bail"), g->dataFile});
    p.setStandardInputFile(script);
    p.start();
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(p.readAllStandardError());
    const QByteArray err = p.readAllStandardError();
    return err.isEmpty() ? QString() : QString::fromUtf8(err);
}

qint64 countOf(const char* table)
{
    auto rs = g->store->openQuery(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table));
    return rs->value(0).toLongLong();
}

// What every run must leave: `out` rows in OUT_BIN and `left` in TMP.
void check(benchmark::State& state, qint64 out, qint64 left)
{
    if (g->prompt.shown != 0)
        state.SkipWithError(qPrintable(QStringLiteral("box: ") + g->prompt.last));
    else if (countOf("OUT_BIN") != out || countOf("TMP") != left)
        state.SkipWithError("wrong number of rows in OUT_BIN or TMP");
}

void drawRoutine()
{
    if (create_outbin(*g->store, *g->random, {true, kAllCategories, g->draws, false, {}, false})
            .error)
        ++g->prompt.shown;
}

void shuffleRoutine()
{
    if (create_outbin(*g->store, *g->random, {false, {}, 0, true, kAllCategories, true}).error)
        ++g->prompt.shown;
}

void BM_DrawRoutine(benchmark::State& state)
{
    drawRoutine(); // every timed run starts from what the last one left
    for (auto _ : state)
        drawRoutine();
    check(state, g->draws, g->questions - g->draws);
}

void BM_DrawShell(benchmark::State& state)
{
    QString error = runShell(g->drawScript);
    for (auto _ : state)
        error += runShell(g->drawScript);
    if (!error.isEmpty())
        state.SkipWithError(qPrintable(error));
    check(state, g->draws, g->questions - g->draws);
}

void BM_ShuffleRoutine(benchmark::State& state)
{
    shuffleRoutine();
    for (auto _ : state)
        shuffleRoutine();
    check(state, g->marked, 0);
}

void BM_ShuffleShell(benchmark::State& state)
{
    QString error = runShell(g->shuffleScript);
    for (auto _ : state)
        error += runShell(g->shuffleScript);
    if (!error.isEmpty())
        state.SkipWithError(qPrintable(error));
    check(state, g->marked, 0);
}

// The shell's own cost: start, open the file, read its schema.
void BM_ShellStart(benchmark::State& state)
{
    QString error;
    for (auto _ : state)
        error += runShell(g->startScript);
    if (!error.isEmpty())
        state.SkipWithError(qPrintable(error));
}

void registerAll(int iterations)
{
    for (auto [name, fn] :
         {std::pair{"BM_DrawRoutine", &BM_DrawRoutine}, std::pair{"BM_DrawShell", &BM_DrawShell},
          std::pair{"BM_ShuffleRoutine", &BM_ShuffleRoutine},
          std::pair{"BM_ShuffleShell", &BM_ShuffleShell},
          std::pair{"BM_ShellStart", &BM_ShellStart}})
        benchmark::RegisterBenchmark(name, fn)
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

// Keeps each benchmark's mean wall time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred)
                millis[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> millis;
};

void printRatio(const RatioReporter& r, const char* what, const std::string& routine,
                const std::string& shell)
{
    const auto a = r.millis.find(routine);
    const auto b = r.millis.find(shell);
    const auto start = r.millis.find("BM_ShellStart");
    if (a == r.millis.end() || b == r.millis.end() || start == r.millis.end()) {
        std::printf("%s: no ratio (a benchmark failed)\n", what);
        return;
    }
    const double work = b->second - start->second;
    std::printf("%s: routine %.1f ms, sqlite3 shell %.1f ms (%.1f ms without its start); "
                "ratio %.2f (%.2f against the shell's work alone)%s\n",
                what, a->second, b->second, work, a->second / b->second,
                work > 0 ? a->second / work : 0.0, a->second <= 2 * b->second ? "" : "  OVER 2x");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    int questions = 100000;
    QString parent = QDir::currentPath();
    int iterations = 5;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--questions=")))
            questions = arg.mid(12).toInt();
        else if (arg.startsWith(QLatin1String("--folder=")))
            parent = arg.mid(9);
        else if (arg.startsWith(QLatin1String("--iterations=")))
            iterations = arg.mid(13).toInt();
        else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }

    Bench bench;
    g = &bench;
    bench.shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (bench.shell.isEmpty()) {
        std::fprintf(stderr, "the sqlite3 shell is not installed\n");
        return 1;
    }
    bench.folder = std::make_unique<QTemporaryDir>(QDir(parent).filePath("bench-outbin-XXXXXX"));
    if (!bench.folder->isValid())
        qFatal("cannot make a folder under %s", qPrintable(parent));
    bench.dataFile = QDir(bench.folder->path()).filePath(QStringLiteral("data.mdb"));

    bench::BankShape shape;
    shape.questions = questions;
    shape.categories = std::max(1, std::min(500, questions / 10));
    bench.questions = questions;
    bench.draws = std::min(100, questions);
    bench.marked = int(questions * shape.markedFraction);
    QElapsedTimer timer;
    timer.start();
    bench::writeQuestionBank(bench.dataFile, shape);
    std::printf("bank: %d questions in %d categories, %d marked, %.1f MB, written in %.1f s\n",
                questions, shape.categories, bench.marked,
                double(QFileInfo(bench.dataFile).size()) / 1e6, double(timer.elapsed()) / 1000);

    bench.drawScript = writeScript("draw.sql", plainDrawSql(bench.draws));
    bench.shuffleScript = writeScript("shuffle.sql", plainShuffleSql());
    bench.startScript = writeScript("start.sql", "SELECT count(*) FROM sqlite_schema;\n");
    bench.store = Database::open(bench.dataFile);
    bench.random = std::make_unique<SeededRandom>(quint64(QDateTime::currentMSecsSinceEpoch()));

    std::fflush(stdout);
    registerAll(iterations);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nTarget: at most 2x the plain SQL.\n");
    printRatio(reporter, "draw 100 of all questions", "BM_DrawRoutine", "BM_DrawShell");
    printRatio(reporter, "shuffle the marked questions", "BM_ShuffleRoutine", "BM_ShuffleShell");
    bench.store->close();
    return 0;
}
