// Times create_outbin on a bank of 100,000 questions against the same work done by plain SQL
// statements run in the same process through the bare SQLite C API on the same file (opened as
// the program opens it, the same durability), and against the copy of the candidates into TMP
// alone, which the selection's end state needs; the runs alternate, and the ratios against
// every baseline are printed.
//
//   bench_create_outbin [--questions=N] [--folder=DIR] [benchmark flags]
//
// The bank is written into a fresh folder under DIR (default: the current folder), on the
// same disk as the build so that disk syncs cost what they cost there.
#include "bank_generator.h"
#include "bench_runs.h"
#include "core/exam/create_outbin.h"
#include "core/store/database.h"
#include "platform/random_source.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

using namespace examora;

namespace
{

// A failed selection: its report, kept for the benchmark's result.
struct Failures {
    int count = 0;
    QString last;
    void note(const SelectionReport& report)
    {
        if (report.error) {
            ++count;
            last = errorText(*report.error);
        }
    }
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
               "DROP TABLE temp.drawn;\n"
               "COMMIT;\n")
        .arg(QLatin1String(kFifteen), QLatin1String(kFourteen))
        .arg(draws);
}

// The copy that the end state needs: every candidate into the emptied TMP in MODIFIED order.
QString plainCopySql()
{
    return QStringLiteral(
               "BEGIN;\n"
               "DELETE FROM TMP;\n"
               "DELETE FROM OUT_BIN;\n"
               "INSERT INTO TMP (%1) SELECT %1 FROM QUESTIONS ORDER BY MODIFIED, rowid;\n"
               "COMMIT;\n")
        .arg(QLatin1String(kFifteen));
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
    QString drawScript, copyScript, shuffleScript;
    sqlite3* plain = nullptr; // the same file through the bare C API
    std::unique_ptr<Database> store;
    Failures failures;
    std::unique_ptr<SeededRandom> random;
    int questions = 0;
    int draws = 100;
    int marked = 0;
};
Bench* g = nullptr;

// Runs the statements on the bare connection; empty when it went well.
QString runPlain(const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(g->plain, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return {};
    const QString error = QString::fromUtf8(message);
    sqlite3_free(message);
    sqlite3_exec(g->plain, "ROLLBACK", nullptr, nullptr, nullptr);
    return error;
}

qint64 countOf(const char* table)
{
    auto count = g->store->prepare(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table));
    return count.step() ? count.integer(0) : -1;
}

// What every run must leave: `out` rows in OUT_BIN and `left` in TMP.
void check(benchmark::State& state, qint64 out, qint64 left)
{
    if (g->failures.count != 0)
        state.SkipWithError(qPrintable(QStringLiteral("failed: ") + g->failures.last));
    else if (countOf("OUT_BIN") != out || countOf("TMP") != left)
        state.SkipWithError("wrong number of rows in OUT_BIN or TMP");
}

void drawRoutine()
{
    g->failures.note(
        create_outbin(*g->store, *g->random, {true, kAllCategories, g->draws, false, {}, false}));
}

void shuffleRoutine()
{
    g->failures.note(
        create_outbin(*g->store, *g->random, {false, {}, 0, true, kAllCategories, true}));
}

void BM_DrawRoutine(benchmark::State& state)
{
    drawRoutine(); // every timed run starts from what the last one left
    for (auto _ : state)
        drawRoutine();
    check(state, g->draws, g->questions - g->draws);
}

void BM_DrawPlain(benchmark::State& state)
{
    QString error = runPlain(g->drawScript);
    for (auto _ : state)
        error += runPlain(g->drawScript);
    if (!error.isEmpty())
        state.SkipWithError(qPrintable(error));
    check(state, g->draws, g->questions - g->draws);
}

void BM_CopyPlain(benchmark::State& state)
{
    QString error = runPlain(g->copyScript);
    for (auto _ : state)
        error += runPlain(g->copyScript);
    if (!error.isEmpty())
        state.SkipWithError(qPrintable(error));
    check(state, 0, g->questions);
}

void BM_ShuffleRoutine(benchmark::State& state)
{
    shuffleRoutine();
    for (auto _ : state)
        shuffleRoutine();
    check(state, g->marked, 0);
}

void BM_ShufflePlain(benchmark::State& state)
{
    QString error = runPlain(g->shuffleScript);
    for (auto _ : state)
        error += runPlain(g->shuffleScript);
    if (!error.isEmpty())
        state.SkipWithError(qPrintable(error));
    check(state, g->marked, 0);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::optional<bench::RunOptions> options =
        bench::readRunOptions(argc, argv, {100000, QDir::currentPath(), 5});
    if (!options)
        return 2;
    const int questions = options->questions;
    const QString parent = options->folder;
    const int iterations = options->iterations;

    Bench bench;
    g = &bench;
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

    bench.drawScript = plainDrawSql(bench.draws);
    bench.copyScript = plainCopySql();
    bench.shuffleScript = plainShuffleSql();
    bench.plain = bench::openLikeTheProgram(bench.dataFile);
    if (!bench.plain)
        qFatal("cannot open the bank");
    bench.store = Database::open(bench.dataFile);
    bench.random = std::make_unique<SeededRandom>(quint64(QDateTime::currentMSecsSinceEpoch()));

    std::fflush(stdout);
    // Each round runs every benchmark once, `iterations` times, so that the program's runs and
    // the baselines' alternate.
    bench::registerAlternating({{"BM_DrawRoutine", &BM_DrawRoutine},
                                {"BM_DrawPlain", &BM_DrawPlain},
                                {"BM_CopyPlain", &BM_CopyPlain},
                                {"BM_ShuffleRoutine", &BM_ShuffleRoutine},
                                {"BM_ShufflePlain", &BM_ShufflePlain}},
                               3, iterations);
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nGoals: the draw within 1.1 times the copy alone, the shuffle within 1.2 "
                "times the plain SQL.\n");
    bench::printRatio(reporter, "draw 100 of all questions", "BM_DrawRoutine", "routine",
                      "BM_DrawPlain", "the same SQL");
    bench::printRatio(reporter, "draw 100 of all questions", "BM_DrawRoutine", "routine",
                      "BM_CopyPlain", "the copy into TMP alone");
    bench::printRatio(reporter, "shuffle the marked questions", "BM_ShuffleRoutine", "routine",
                      "BM_ShufflePlain", "the same SQL");
    bench.store->close();
    sqlite3_close(bench.plain);
    return 0;
}
