// Writing the practice quiz page for 100 and for 10,000 questions, against writing the same
// number of bytes to the same disk in blocks of the same size; the ratio of the two is printed
// at the end.

#include "core/store/exam_repository.h"
#include "core/web/page_file.h"
#include "core/web/practice_page.h"
#include "exam_fixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace examora;
using namespace examora::test;

namespace
{

// A bank whose OUT_BIN holds `count` questions, cycling through the three types, with texts of
// the length a teacher types.
struct Exam {
    // Declared before db so that it is destroyed after it: the database is released before the
    // directory is removed.
    QTemporaryDir folder;
    std::unique_ptr<Database> db;
    QString pagePath;
    QString rawPath;
    // Set by examOf from the first page written; it tells BM_SameBytes how much to write.
    qint64 pageBytes = 0;
};

// Numbers start at 1, so the order is MC, MA, TF: a count of 100 gives 34 MC, 33 MA and 33 TF
// rows.
QList<QVariantMap> examRows(int count)
{
    const QString question = QStringLiteral("Which of the following statements about the "
                                            "water cycle is correct for question %1?");
    QList<QVariantMap> rows;
    for (int n = 1; n <= count; ++n) {
        const int kind = n % 3;
        QVariantMap row = questionRow(question.arg(n),
                                      kind == 0   ? "TF"
                                      : kind == 1 ? "MC"
                                                  : "MA",
                                      kind == 0   ? "A"
                                      : kind == 1 ? "C"
                                                  : "BD");
        // TF rows get no response texts; the others get all five, each ending in its column name
        // to keep them distinct.
        if (kind != 0)
            for (const char* c : {"RESPONSEA", "RESPONSEB", "RESPONSEC", "RESPONSED", "RESPONSEE"})
                row[c] = QStringLiteral("Evaporation carries water into the air (%1)").arg(c);
        row["EXPLANATION"] = QStringLiteral("Water evaporates, condenses into clouds and falls "
                                            "again as rain or snow.");
        rows << row;
    }
    return rows;
}

// The timed unit of work. The questions are requested from the database on every call, so that
// cost is part of the page's time.
void writePage(Exam& exam)
{
    QFile file(exam.pagePath);
    open_page_file(file);
    write_practice_page(file, ExamRepository(*exam.db).questions(), QStringLiteral("Earth Science"),
                        QStringLiteral("Answer every question."));
    // Closing writes out what QFile still buffers. That keeps the last write inside the
    // measurement and lets examOf read the full size afterwards.
    file.close();
}

// Builds the bank for a count on first use and returns the same one later, so both benchmarks
// share it and its page size. They call it before their timing loops, which keeps the setup out of
// the results.
Exam& examOf(int count)
{
    static std::map<int, std::unique_ptr<Exam>> exams;
    // A new count inserts an empty pointer, which the block below fills through this reference.
    auto& exam = exams[count];
    if (!exam) {
        exam = std::make_unique<Exam>();
        makeDataFile(exam->folder.path());
        exam->db = openBank(exam->folder.path());
        fillOutBin(*exam->db, examRows(count));
        exam->pagePath = exam->folder.filePath("page.htm");
        exam->rawPath = exam->folder.filePath("raw.bin");
        writePage(*exam);
        exam->pageBytes = QFileInfo(exam->pagePath).size();
    }
    return *exam;
}

void BM_PracticePage(benchmark::State& state)
{
    Exam& exam = examOf(int(state.range(0)));
    for (auto _ : state)
        writePage(exam);
    // The library expects the total over all iterations here, whereas the page_bytes counter is
    // the size of a single page.
    state.SetBytesProcessed(state.iterations() * exam.pageBytes);
    state.counters["page_bytes"] = double(exam.pageBytes);
}

// The same bytes in blocks of about the size the page writer hands the disk.
void BM_SameBytes(benchmark::State& state)
{
    Exam& exam = examOf(int(state.range(0)));
    const QByteArray block(32 * 1024, 'x');
    for (auto _ : state) {
        QFile file(exam.rawPath);
        open_page_file(file);
        // The last block may be short: 70,000 bytes go out as 32,768, 32,768 and 4,464. left then
        // drops below zero, which is why the test is for greater than zero.
        for (qint64 left = exam.pageBytes; left > 0; left -= block.size())
            file.write(block.constData(), qMin<qint64>(left, block.size()));
        file.close();
    }
    state.SetBytesProcessed(state.iterations() * exam.pageBytes);
}

// Each Arg becomes part of the run's name, as in BM_PracticePage/100. main looks the times up by
// these names, so its list of counts has to follow any change here.
BENCHMARK(BM_PracticePage)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameBytes)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// Shows the runs as usual and keeps their times for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {} // plain text for logs
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Aggregates such as means and failed runs are passed over. The accumulated time is a
        // total, so 0.5 s over 250 iterations is stored as 0.002 s; a repeated run overwrites the
        // earlier one of the same name.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* n : {"100", "10000"}) {
        const auto page = reporter.seconds.find(std::string("BM_PracticePage/") + n);
        const auto raw = reporter.seconds.find(std::string("BM_SameBytes/") + n);
        // A benchmark filter or a failed run can leave either time out; that count then gets no
        // ratio line. The last test also prevents a division by zero.
        if (page == reporter.seconds.end() || raw == reporter.seconds.end() || raw->second <= 0)
            continue;
        std::printf("practice page, %s questions: %.3f ms, same bytes %.3f ms, ratio %.1f\n", n,
                    page->second * 1e3, raw->second * 1e3, page->second / raw->second);
    }
    benchmark::Shutdown();
    return 0;
}
