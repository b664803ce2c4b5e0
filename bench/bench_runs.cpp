/*
 * Collects benchmark timings under short names and turns pairs of them into a ratio line. Google
 * Benchmark hands its finished runs to ReportRuns, which stores them through keep, in
 * milliseconds, before printing them as usual. time then condenses what was stored under a name
 * into one value, and ratioLine and printRatio look up two such names, so the names passed to them
 * must be spelled as nameOf builds them. The ratios can therefore be asked for only after the
 * benchmarks have run. Reading the shared options and opening a baseline's SQLite connection are
 * independent of this.
 */
#include "bench_runs.h"

#include <algorithm>
#include <cstdio>

namespace examora::bench
{

namespace
{

// A benchmark registered with Arg(4) becomes "BM_ReadSheets/4". The suffixes the library shows for
// iterations and real time are left out, so callers need not know how a benchmark was registered.
std::string nameOf(const benchmark::BenchmarkReporter::Run& run)
{
    const benchmark::BenchmarkName& name = run.run_name;
    return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

// A time of the run's unit in milliseconds.
double millis(double value, benchmark::TimeUnit unit)
{
    // The multiplier is the number of units in a second: 2,000,000 ns * 1000 / 1e9 = 2 ms.
    return value * 1000.0 / benchmark::GetTimeUnitMultiplier(unit);
}

// Sorts its own copy. The list must not be empty, which time checks first. Of 4, 1, 3, 2 it gives
// (2 + 3) / 2 = 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

sqlite3* openLikeTheProgram(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // all the same.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_exec(db,
                 "PRAGMA foreign_keys = ON; PRAGMA secure_delete = FAST; "
                 "PRAGMA cache_size = -65536;",
                 nullptr, nullptr, nullptr);
    return db;
}

void registerAlternating(
    const std::vector<std::pair<const char*, void (*)(benchmark::State&)>>& benchmarks, int rounds,
    int iterations)
{
    // The rounds are the outer loop, so A, B, A, B run in turn and a machine that slows down over
    // time burdens both alike.
    for (int round = 0; round < rounds; ++round)
        for (const auto& [name, fn] : benchmarks)
            benchmark::RegisterBenchmark(name, fn)
                ->Iterations(iterations)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->UseRealTime();
}

std::optional<RunOptions> readRunOptions(int argc, char** argv, RunOptions defaults)
{
    RunOptions options = defaults;
    for (int i = 1; i < argc; ++i) {
        // The numbers given to mid below are the lengths of the prefixes, 12, 9 and 13, and have
        // to change with them.
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--questions=")))
            options.questions = arg.mid(12).toInt();
        else if (arg.startsWith(QLatin1String("--folder=")))
            options.folder = arg.mid(9);
        else if (arg.startsWith(QLatin1String("--iterations=")))
            options.iterations = arg.mid(13).toInt();
        else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return std::nullopt;
        }
    }
    return options;
}

void TimesReporter::ReportRuns(const std::vector<Run>& runs)
{
    keep(runs);
    ConsoleReporter::ReportRuns(runs);
}

void TimesReporter::keep(const std::vector<Run>& rows)
{
    for (const Run& run : rows) {
        // With nothing kept for a failed run, time finds no value and ratioLine reports the
        // failure instead of a ratio.
        if (run.error_occurred)
            continue;
        // The adjusted times are per iteration, so runs with different iteration counts can be
        // compared.
        const Time time{millis(run.GetAdjustedRealTime(), run.time_unit),
                        millis(run.GetAdjustedCPUTime(), run.time_unit)};
        // Single runs and computed statistics go to separate maps, so a mean never enters the
        // median as if it were a run. Aggregates that are not times, such as a percentage, are
        // dropped.
        if (run.run_type == Run::RT_Iteration)
            runs[nameOf(run)].push_back(time);
        else if (run.aggregate_unit == benchmark::kTime)
            statistics[nameOf(run)][run.aggregate_name] = time;
    }
}

std::optional<Time> TimesReporter::time(const std::string& name) const
{
    if (const auto kept = runs.find(name); kept != runs.end() && !kept->second.empty()) {
        std::vector<double> real;
        std::vector<double> cpu;
        for (const Time& t : kept->second) {
            real.push_back(t.real);
            cpu.push_back(t.cpu);
        }
        // The two medians are taken separately and may come from different runs.
        return Time{median(real), median(cpu)};
    }
    if (const auto computed = statistics.find(name); computed != statistics.end())
        for (const char* statistic : {"median", "mean"})
            if (const auto it = computed->second.find(statistic); it != computed->second.end())
                return it->second;
    return std::nullopt;
}

size_t TimesReporter::runCount(const std::string& name) const
{
    const auto kept = runs.find(name);
    return kept == runs.end() ? 0 : kept->second.size();
}

std::string ratioLine(const TimesReporter& times, const char* what, const std::string& ours,
                      const char* oursLabel, const std::string& baseline, const char* baselineLabel)
{
    const std::optional<Time> a = times.time(ours);
    const std::optional<Time> b = times.time(baseline);
    char line[512];
    if (!a || !b)
        std::snprintf(line, sizeof line, "%s: no ratio (a benchmark failed)", what);
    else
        std::snprintf(line, sizeof line,
                      "%s: %s %.1f ms (CPU %.1f ms), %s %.1f ms (CPU %.1f ms); ratio %.2f "
                      "(CPU %.2f)",
                      what, oursLabel, a->real, a->cpu, baselineLabel, b->real, b->cpu,
                      a->real / b->real, a->cpu / b->cpu);
    return line;
}

void printRatio(const TimesReporter& times, const char* what, const std::string& ours,
                const char* oursLabel, const std::string& baseline, const char* baselineLabel)
{
    std::printf("%s\n", ratioLine(times, what, ours, oursLabel, baseline, baselineLabel).c_str());
}

} // namespace examora::bench
