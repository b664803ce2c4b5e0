// Times importing 10,000 questions from a GIFT, a Moodle XML and a CSV file against inserting
// the same rows with one prepared statement in one transaction through the bare SQLite C API
// (its connection opened as the program opens its own), each into a fresh copy of an empty
// bank, the runs taking turns, and prints the ratios in wall and in CPU time (every thread's).
// It also times exporting the bank in every format against a plain C writer of the same bytes
// (export_baselines.h; for QTI the same entries, deflated at the same level), having checked
// that the two write the same, the runs taking turns.
//
//   bench_interchange [--questions=N] [--folder=DIR] [--iterations=N] [benchmark flags]
#include "bank_generator.h"
#include "bench_runs.h"
#include "core/interchange/export_questions.h"
#include "core/interchange/import_questions.h"
#include "core/store/category_repository.h"
#include "core/store/database.h"
#include "core/store/datafile.h"
#include "core/store/question_columns.h"
#include "core/store/question_repository.h"
#include "export_baselines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <zip.h>

using namespace examora;

namespace
{

// Builds a bank of generated questions, exports it to the files the imports read, and times
// imports and exports against plain baselines. The benchmark functions share their paths, category
// keys and expected rows through the global g, so main must fill that state before it registers or
// runs a benchmark. Import runs and the plain insert both work on the target, replaced by a copy
// of the empty bank before each run, while exports read the source bank. The plain writers are
// checked against the program's output first, and a mismatch ends the process before anything is
// timed.
struct Bench {
    std::unique_ptr<QTemporaryDir> folder;
    QString empty; // an empty bank, copied before every run
    // Replaced by freshBank, so nothing kept here survives into the next import or insert run.
    QString target;
    QString gift;
    QString moodle;
    QString csv;
    QString source; // the generated bank the files were exported from
    // Keys of the categories in the source bank, handed to exportQuestions so that it covers the
    // whole bank.
    std::vector<int> categories;
    // The count the target must hold after an import or a plain insert; a run that ends with
    // another count is reported as an error.
    int questions = 0;
    // The rows an import makes, as UTF-8 text per column (none for NULL), and integers.
    std::vector<std::vector<std::optional<std::string>>> rows;
};
// The benchmark functions take nothing but the state, so they reach the shared data through this
// pointer. It points at a local of main, which outlives the runs.
Bench* g = nullptr;

// Needs g and its folder to be set already.
QString path(const QString& name)
{
    return QDir(g->folder->path()).filePath(name);
}

// QFile::copy refuses to overwrite, so the old target has to go first. On the first call there is
// nothing to remove, and that result is ignored. Callers have closed their connection to the
// target by then.
void freshBank()
{
    QFile::remove(g->target);
    if (!QFile::copy(g->empty, g->target))
        qFatal("cannot copy the empty bank");
}

// Opens its own connection, so it sees what was committed. The -1 for a query without a row can
// never equal an expected count.
qint64 questionsIn(const QString& file)
{
    auto db = Database::open(file);
    auto count = db->prepare(QStringLiteral("SELECT count(*) FROM QUESTIONS"));
    return count.step() ? count.integer(0) : -1;
}

// Copying the bank and opening it happen while the clock is stopped, so their cost does not count
// towards the import. The connection belongs to the loop body and is closed before the next
// freshBank replaces the file.
void importFile(benchmark::State& state, const QString& file)
{
    for (auto _ : state) {
        state.PauseTiming();
        freshBank();
        auto db = Database::open(g->target);
        state.ResumeTiming();
        const InterchangeReport report = importQuestions(*db, file, {QStringLiteral("Bench"), {}});
        // Uses the report in a way the compiler cannot drop.
        benchmark::DoNotOptimize(report.lines.size());
    }
    // Runs after the loop, so it looks at the bank the last iteration left.
    if (questionsIn(g->target) != g->questions)
        state.SkipWithError("the import did not add every question");
}

void BM_ImportGift(benchmark::State& state)
{
    importFile(state, g->gift);
}

void BM_ImportMoodle(benchmark::State& state)
{
    importFile(state, g->moodle);
}

void BM_ImportCsv(benchmark::State& state)
{
    importFile(state, g->csv);
}

// The bank is opened once, ahead of the loop, so opening it is not timed. Each iteration writes to
// the same path, and the file is removed after the last one.
void exportAll(benchmark::State& state, Format format, const char* name)
{
    auto db = Database::open(g->source);
    const QString out = path(QLatin1String(name));
    for (auto _ : state) {
        const InterchangeReport report = exportQuestions(*db, out, format, {g->categories, false});
        benchmark::DoNotOptimize(report.lines.size());
    }
    QFile::remove(out);
}

void BM_ExportGift(benchmark::State& state)
{
    exportAll(state, Format::Gift, "out.gift");
}

void plainExport(benchmark::State& state, bench::PlainFormat format, const char* name)
{
    // The encoded names are kept in locals because constData() points into them and must stay
    // valid through every call in the loop.
    const QByteArray bank = QFile::encodeName(g->source);
    const QByteArray out = QFile::encodeName(path(QLatin1String(name)));
    for (auto _ : state)
        if (!bench::writePlainExport(format, bank.constData(), out.constData()))
            state.SkipWithError("the plain writer failed");
    QFile::remove(QString::fromLocal8Bit(out));
}

void BM_PlainGift(benchmark::State& state)
{
    plainExport(state, bench::PlainFormat::Gift, "plain.gift");
}

void BM_PlainMoodle(benchmark::State& state)
{
    plainExport(state, bench::PlainFormat::Moodle, "plain.xml");
}

void BM_PlainCsv(benchmark::State& state)
{
    plainExport(state, bench::PlainFormat::Csv, "plain.csv");
}

void BM_PlainQti(benchmark::State& state)
{
    plainExport(state, bench::PlainFormat::Qti, "plain.zip");
}

void BM_ExportMoodle(benchmark::State& state)
{
    exportAll(state, Format::Moodle, "out.xml");
}

void BM_ExportCsv(benchmark::State& state)
{
    exportAll(state, Format::Csv, "out.csv");
}

void BM_ExportQti(benchmark::State& state)
{
    exportAll(state, Format::Qti, "out.zip");
}

// The same rows through the bare C API: one category, one prepared INSERT, one transaction.
void BM_InsertPlain(benchmark::State& state)
{
    // The column list and the placeholders follow questionColumns(), the order in which
    // keepImportedRows read the values, so the value at index c belongs to parameter c + 1. Three
    // columns would give "?, ?, ?".
    const std::string columns = columnList(questionColumns()).toStdString();
    std::string marks;
    for (size_t i = 0; i < questionColumns().size(); ++i)
        marks += i == 0 ? "?" : ", ?";
    const std::string insert = "INSERT INTO QUESTIONS (" + columns + ") VALUES (" + marks + ")";
    for (auto _ : state) {
        state.PauseTiming();
        freshBank();
        // Opened with the clock stopped, as in importFile, so that both sides start from a ready
        // connection.
        sqlite3* db = bench::openLikeTheProgram(g->target);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "INSERT INTO CATEGORIES (CATEGORY, TITLE, AUTHOR, COURSE) VALUES "
                     "('Bench', '', '', '')",
                     nullptr, nullptr, nullptr);
        // Has to be read before the first question goes in, because every later insert changes the
        // last rowid.
        const sqlite3_int64 key = sqlite3_last_insert_rowid(db);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, insert.c_str(), -1, &stmt, nullptr);
        // Parameter 9 is the value at index 8. This number is tied to the order of
        // questionColumns(): if a column is added or moved before CAT_KEY, it must change too, or
        // the key lands in another column.
        const int catKey = 9; // CAT_KEY's place among the columns (1-based)
        for (const auto& row : g->rows) {
            for (size_t c = 0; c < row.size(); ++c) {
                const int p = int(c) + 1;
                // Tested before the null and type cases, since the stored value is the key from
                // the bank the rows were read from; the questions here must point at the category
                // just inserted.
                if (p == catKey)
                    sqlite3_bind_int64(stmt, p, key);
                else if (!row[c])
                    sqlite3_bind_null(stmt, p);
                else if (questionColumns()[c].type == ColumnType::Integer ||
                         questionColumns()[c].type == ColumnType::Boolean)
                    sqlite3_bind_int(stmt, p, std::stoi(*row[c]));
                else
                    sqlite3_bind_text(stmt, p, row[c]->data(), int(row[c]->size()), SQLITE_STATIC);
            }
            // An INSERT that returns no rows ends in SQLITE_DONE at its first step; any other
            // result is a failure. The message is fetched before the reset and further calls can
            // replace it.
            if (sqlite3_step(stmt) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(db));
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // this must come before the next row. Old bindings survive a reset, but the loop binds
            // every parameter again, nulls included.
            sqlite3_reset(stmt);
        }
        // The statement must be finalized before the connection closes, as sqlite3_close fails
        // while one is still open. The commit stays inside the timed part because it belongs to
        // the cost of storing the rows.
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        // The clock must be running again here, because the next iteration starts by pausing it.
        state.ResumeTiming();
    }
    if (questionsIn(g->target) != g->questions)
        state.SkipWithError("the plain insert did not add every question");
}

// The entries of a zip archive in their order, each a name and its bytes.
std::vector<std::pair<std::string, QByteArray>> entriesOf(const QString& file)
{
    std::vector<std::pair<std::string, QByteArray>> entries;
    int error = 0;
    // An archive that cannot be opened gives an empty list, which sameAsTheProgram counts as a
    // mismatch.
    zip_t* archive = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, zip_uint64_t(i), 0, &st);
        // The size is the uncompressed one and zip_fread inflates, so packages are compared by
        // content and not by their compressed bytes.
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!f || zip_fread(f, data.data(), st.size) != zip_int64_t(st.size))
            data = "<unreadable>";
        if (f)
            zip_fclose(f);
        // The name belongs to the archive and is gone after zip_close; the std::string made here
        // is a copy.
        entries.emplace_back(st.name, data);
    }
    zip_close(archive);
    return entries;
}

// A file that cannot be opened looks like an empty one, and the caller rejects both.
QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether the plain writer writes what the program writes: the same bytes, and for a package
// the same entries. Says where they part when they do.
bool sameAsTheProgram(Format format, bench::PlainFormat plain, const char* name)
{
    // The prefixes keep these files apart from questions.gift and the others, which the imports
    // still need: without them the check would overwrite those files and then delete them.
    const QString ours = path(QStringLiteral("check-ours-") + QLatin1String(name));
    const QString theirs = path(QStringLiteral("check-plain-") + QLatin1String(name));
    {
        // The block closes the program's connection before the plain writer is given the same
        // bank.
        auto db = Database::open(g->source);
        exportQuestions(*db, ours, format, {g->categories, false});
    }
    if (!bench::writePlainExport(plain, QFile::encodeName(g->source).constData(),
                                 QFile::encodeName(theirs).constData()))
        return false;
    bool same = false;
    if (format == Format::Qti) {
        const auto a = entriesOf(ours);
        const auto b = entriesOf(theirs);
        // Two failed reads would both be empty and so equal, hence the first test. The comparison
        // covers the names, the bytes and the order of the entries.
        same = !a.empty() && a == b;
        for (size_t i = 0; !same && i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i]) {
                std::printf("%s: entry %s differs\n%s\n----\n%s\n", name, a[i].first.c_str(),
                            a[i].second.constData(), b[i].second.constData());
                break;
            }
    } else {
        const QByteArray a = bytesOf(ours);
        const QByteArray b = bytesOf(theirs);
        same = !a.isEmpty() && a == b;
        qsizetype at = 0;
        // Stops at the first differing byte or at the end of the shorter file: "abcd" and "abXd"
        // part at 2, "ab" and "abc" also at 2. The excerpts printed below start up to 200 bytes
        // earlier, so for 1000 they begin at 800, and for 50 at 0.
        while (!same && at < std::min(a.size(), b.size()) && a[at] == b[at])
            ++at;
        if (!same)
            std::printf("%s: the files part at byte %lld:\n%s\n----\n%s\n", name, (long long)at,
                        a.mid(std::max<qsizetype>(0, at - 200), 400).constData(),
                        b.mid(std::max<qsizetype>(0, at - 200), 400).constData());
    }
    QFile::remove(ours);
    QFile::remove(theirs);
    return same;
}

// The rows the import of the GIFT file makes, read back column by column.
void keepImportedRows()
{
    // Needs the GIFT file to exist. The plain insert takes these rows as its input, so it stores
    // what an import stores, and it is the baseline for the Moodle XML and CSV imports as well.
    freshBank();
    auto db = Database::open(g->target);
    importQuestions(*db, g->gift, {QStringLiteral("Bench"), {}});
    auto rows = db->prepare(QStringLiteral("SELECT ") + columnList(questionColumns()) +
                            QStringLiteral(" FROM QUESTIONS ORDER BY rowid"));
    while (rows.step()) {
        std::vector<std::optional<std::string>> row;
        // NULL becomes nullopt while an empty text stays an empty string, so the insert can tell
        // them apart. Numbers are kept as text too and turned back by std::stoi when bound.
        for (int c = 0; c < int(questionColumns().size()); ++c)
            row.push_back(rows.isNull(c) ? std::nullopt
                                         : std::optional<std::string>(
                                               rows.text(c).value_or(QString()).toStdString()));
        g->rows.push_back(std::move(row));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Takes the library's own flags out of argv, leaving the rest for readRunOptions.
    benchmark::Initialize(&argc, argv);
    const std::optional<bench::RunOptions> options =
        bench::readRunOptions(argc, argv, {10000, QDir::currentPath(), 10});
    if (!options)
        return 2;
    const int questions = options->questions;
    const QString parent = options->folder;
    const int iterations = options->iterations;

    Bench bench;
    // Must come before the first call of path(), which reads the folder through g.
    g = &bench;
    // QTemporaryDir replaces the XXXXXX with a unique suffix and deletes the folder with its
    // contents when bench goes out of scope.
    bench.folder =
        std::make_unique<QTemporaryDir>(QDir(parent).filePath("bench-interchange-XXXXXX"));
    if (!bench.folder->isValid())
        qFatal("cannot make a folder under %s", qPrintable(parent));
    bench.questions = questions;
    bench.empty = path("empty.mdb");
    bench.target = path("data.mdb");
    bench.gift = path("questions.gift");
    bench.moodle = path("questions.xml");
    bench.csv = path("questions.csv");
    createDataFile(bench.empty, QStringLiteral("' engine\r\n"), false);

    // The files: a generated bank of realistic questions, exported in both formats.
    bench::BankShape shape;
    shape.questions = questions;
    shape.categories = 20;
    bench.source = path("source.mdb");
    bench::writeQuestionBank(bench.source, shape);
    {
        auto db = Database::open(bench.source);
        bench.categories = CategoryRepository(*db).keys();
        exportQuestions(*db, bench.gift, Format::Gift, {bench.categories, false});
        exportQuestions(*db, bench.moodle, Format::Moodle, {bench.categories, false});
        exportQuestions(*db, bench.csv, Format::Csv, {bench.categories, false});
    }
    keepImportedRows();
    std::printf("%d questions: GIFT %.1f MB, Moodle XML %.1f MB\n", questions,
                double(QFileInfo(bench.gift).size()) / 1e6,
                double(QFileInfo(bench.moodle).size()) / 1e6);
    // Written out now because qFatal below aborts without flushing what stdout still holds.
    std::fflush(stdout);

    bool same = true;
    // The check stands to the left of && so that it runs for every format even after one has
    // failed, and a single run reports all the mismatches.
    for (const auto& [format, plain, name] :
         {std::tuple{Format::Gift, bench::PlainFormat::Gift, "questions.gift"},
          std::tuple{Format::Moodle, bench::PlainFormat::Moodle, "questions.xml"},
          std::tuple{Format::Csv, bench::PlainFormat::Csv, "questions.csv"},
          std::tuple{Format::Qti, bench::PlainFormat::Qti, "questions.zip"}})
        same = sameAsTheProgram(format, plain, name) && same;
    if (!same)
        qFatal("the plain writers do not write what the program writes");
    std::printf("The plain writers write what the program writes.\n");

    // The imports and their baseline take turns, three rounds; then each export once a round.
    bench::registerAlternating({{"BM_ImportGift", &BM_ImportGift},
                                {"BM_InsertPlain", &BM_InsertPlain},
                                {"BM_ImportMoodle", &BM_ImportMoodle},
                                {"BM_InsertPlain", &BM_InsertPlain},
                                {"BM_ImportCsv", &BM_ImportCsv},
                                {"BM_InsertPlain", &BM_InsertPlain}},
                               3, iterations);
    // Exports get a fifth of the iterations: 10 gives 2, while 4 would give 0 and is raised to 1.
    bench::registerAlternating({{"BM_ExportGift", &BM_ExportGift},
                                {"BM_PlainGift", &BM_PlainGift},
                                {"BM_ExportMoodle", &BM_ExportMoodle},
                                {"BM_PlainMoodle", &BM_PlainMoodle},
                                {"BM_ExportCsv", &BM_ExportCsv},
                                {"BM_PlainCsv", &BM_PlainCsv},
                                {"BM_ExportQti", &BM_ExportQti},
                                {"BM_PlainQti", &BM_PlainQti}},
                               3, std::max(1, iterations / 5));
    // Gathers the times during the run, so the ratios can be printed only after
    // RunSpecifiedBenchmarks returns.
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nGoal: an import within 1.5 times the plain insert, in wall and in CPU time.\n");
    // The names must match the registered ones. BM_InsertPlain is registered after each of the
    // three imports and serves as the base of all three import ratios.
    bench::printRatio(reporter, "GIFT", "BM_ImportGift", "import", "BM_InsertPlain",
                      "the same rows inserted");
    bench::printRatio(reporter, "Moodle XML", "BM_ImportMoodle", "import", "BM_InsertPlain",
                      "the same rows inserted");
    bench::printRatio(reporter, "CSV", "BM_ImportCsv", "import", "BM_InsertPlain",
                      "the same rows inserted");
    std::printf("\nGoal: an export within 2 times the plain C writer, in wall and in CPU time.\n");
    bench::printRatio(reporter, "GIFT", "BM_ExportGift", "export", "BM_PlainGift",
                      "plain C writer");
    bench::printRatio(reporter, "Moodle XML", "BM_ExportMoodle", "export", "BM_PlainMoodle",
                      "plain C writer");
    bench::printRatio(reporter, "CSV", "BM_ExportCsv", "export", "BM_PlainCsv", "plain C writer");
    bench::printRatio(reporter, "QTI", "BM_ExportQti", "export", "BM_PlainQti",
                      "plain C writer (deflate level 9)");
    return 0;
}
