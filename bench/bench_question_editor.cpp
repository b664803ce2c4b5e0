// Opens the question editor on a category of 30,000 questions and steps to the last one
// (cmdLast), against the same rows read by a bare SQLite query through the sqlite3 C API, and
// prints time and memory with their ratios.
//
//   bench_question_editor [--questions=N] [--runs=N] [--folder=DIR]
//
// Every measurement runs in a fresh process of its own, so the peak resident size it reports
// (getrusage ru_maxrss, growth during the measured step) is not hidden under an earlier peak;
// the heap still held afterwards comes from mallinfo2. The bare query is measured twice: once
// streaming the rows (reading every column of every row, keeping nothing) and once keeping
// every row's texts, which is what an editor that loaded the whole category would hold.
#include "bank_generator.h"
#include "core/store/database.h"
#include "platform/platform.h"
#include "quiet_platform.h"
#include "windows/questions/frmQuestion.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace examora;

namespace
{

const char* const kQuery = "select * from questions where cat_key = ? ORDER BY MODIFIED";

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long heapKb()
{
    return long(mallinfo2().uordblks / 1024);
}

// One measured step: its time, the growth of the peak resident size while it ran and the heap
// it left allocated.
struct Sample {
    double ms = 0;
    long peakKb = 0;
    long heldKb = 0;
};

template <typename Step> Sample measure(Step&& step)
{
    const long peak0 = peakKb();
    const long heap0 = heapKb();
    const auto t0 = std::chrono::steady_clock::now();
    step();
    const auto t1 = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(), peakKb() - peak0,
            heapKb() - heap0};
}

void print(const Sample& s)
{
    std::printf("%.3f %ld %ld\n", s.ms, s.peakKb, s.heldKb);
}

int runEditor(int argc, char* argv[], const QString& bank, int questions)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Counter names the bank's only category.
    quiet::QuietPlatform quiet(QFileInfo(bank).absolutePath());
    quiet.settings.values = {{"Counter", "1"}, {"Category", "Unit 001"}};
    auto store = Database::open(bank);
    // The window itself is built first: what is measured is what the category costs.
    FrmQuestion editor(quiet.platform, *store);
    editor.show();
    QApplication::processEvents();
    const Sample s = measure([&] {
        editor.Form_Load();
        editor.findChild<QPushButton*>("cmdLast")->click();
    });
    if (editor.row_number() != questions || editor.row_count() != questions)
        qFatal("the editor stands on %d of %d", editor.row_number(), editor.row_count());
    print(s);
    return 0;
}

int runBare(const QString& bank, int questions, bool keep)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(bank.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("cannot open the bank");
    std::vector<std::string> kept;
    std::size_t bytes = 0;
    int rows = 0;
    const Sample s = measure([&] {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, kQuery, -1, &stmt, nullptr);
        sqlite3_bind_int(stmt, 1, 1);
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < columns; ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                const int n = sqlite3_column_bytes(stmt, c);
                bytes += std::size_t(n);
                if (keep)
                    kept.emplace_back(text ? text : "", std::size_t(n));
            }
        }
        sqlite3_finalize(stmt);
    });
    if (rows != questions)
        qFatal("the query read %d rows", rows);
    print(s);
    std::fprintf(stderr, "%zu bytes of column text\n", bytes);
    sqlite3_close(db);
    return 0;
}

QString option(int argc, char* argv[], const char* name, const QString& fallback)
{
    const QString prefix = QStringLiteral("--%1=").arg(QLatin1String(name));
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(prefix))
            return a.mid(prefix.size());
    }
    return fallback;
}

Sample runChild(const QString& kind, const QString& bank, int questions)
{
    const QString command = QStringLiteral("'%1' --child=%2 --bank='%3' --questions=%4 2>/dev/null")
                                .arg(QFile::symLinkTarget("/proc/self/exe"), kind, bank)
                                .arg(questions);
    FILE* pipe = popen(command.toLocal8Bit().constData(), "r");
    Sample s;
    if (!pipe || std::fscanf(pipe, "%lf %ld %ld", &s.ms, &s.peakKb, &s.heldKb) != 3)
        qFatal("the %s measurement failed", qPrintable(kind));
    if (pclose(pipe) != 0)
        qFatal("the %s measurement failed", qPrintable(kind));
    return s;
}

Sample median(std::vector<Sample> v)
{
    const auto mid = [&](auto field) {
        std::vector<double> x;
        for (const Sample& s : v)
            x.push_back(double(s.*field));
        std::sort(x.begin(), x.end());
        return x[x.size() / 2];
    };
    return {mid(&Sample::ms), long(mid(&Sample::peakKb)), long(mid(&Sample::heldKb))};
}

double ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const int questions = option(argc, argv, "questions", "30000").toInt();
    const QString child = option(argc, argv, "child", QString());
    if (child == "editor")
        return runEditor(argc, argv, option(argc, argv, "bank", {}), questions);
    if (child == "stream" || child == "keep")
        return runBare(option(argc, argv, "bank", {}), questions, child == "keep");

    const int runs = option(argc, argv, "runs", "5").toInt();
    QTemporaryDir work(QDir(option(argc, argv, "folder", QDir::currentPath()))
                           .filePath("bench-question-editor-XXXXXX"));
    const QString bank = work.filePath("data.mdb");
    bench::BankShape shape;
    shape.categories = 1;
    shape.questions = questions;
    bench::writeQuestionBank(bank, shape);
    std::printf("bank: %d questions in one category, %.1f MB\n", questions,
                QFile(bank).size() / 1e6);

    std::map<QString, std::vector<Sample>> samples;
    for (int i = 0; i < runs; ++i)
        for (const char* kind : {"editor", "stream", "keep"})
            samples[kind].push_back(runChild(kind, bank, questions));
    const Sample editor = median(samples["editor"]);
    const Sample stream = median(samples["stream"]);
    const Sample keep = median(samples["keep"]);

    std::printf("median of %d runs, each in a fresh process       time    peak RSS growth   "
                "heap held\n",
                runs);
    const auto line = [](const char* what, const Sample& s) {
        std::printf("%-48s %8.1f ms %10ld KB %10ld KB\n", what, s.ms, s.peakKb, s.heldKb);
    };
    line("editor: Form_Load, then cmdLast", editor);
    line("bare sqlite3 query, every row streamed", stream);
    line("bare sqlite3 query, every row's texts kept", keep);
    std::printf("ratio editor / streamed query: time %.2f, peak memory %.2f\n",
                ratio(editor.ms, stream.ms), ratio(editor.peakKb, stream.peakKb));
    std::printf("ratio editor / query keeping the texts: time %.2f, peak memory %.2f, "
                "heap held %.3f\n",
                ratio(editor.ms, keep.ms), ratio(editor.peakKb, keep.peakKb),
                ratio(editor.heldKb, keep.heldKb));
    return 0;
}
