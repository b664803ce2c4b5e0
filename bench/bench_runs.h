#pragma once

// What the benchmarks on a generated bank share: their command-line options, and the report
// that keeps every benchmark's times to print the ratios at the end.

#include <QString>
#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace examora::bench
{

// A connection of a baseline, opened as the program opens its own: no mutex (one thread),
// foreign keys on, secure_delete FAST and the same page cache. Null when the file cannot be
// opened.
sqlite3* openLikeTheProgram(const QString& path);

// Registers the benchmarks so that their runs alternate: each in turn, `rounds` times, every
// run of `iterations` iterations, in milliseconds of real time, the CPU time that of the whole
// process (every thread). The times of one name gather over its rounds.
void registerAlternating(
    const std::vector<std::pair<const char*, void (*)(benchmark::State&)>>& benchmarks, int rounds,
    int iterations);

// --questions=N, --folder=DIR (where the bank's folder is made) and --iterations=N.
struct RunOptions {
    int questions = 0;
    QString folder;
    int iterations = 0;
};

// Reads the options left once benchmark::Initialize has taken its own, starting from the
// defaults; none when an argument is unknown, which is said on standard error.
std::optional<RunOptions> readRunOptions(int argc, char** argv, RunOptions defaults);

// A benchmark's times in milliseconds per iteration, wall clock and CPU.
struct Time {
    double real = 0;
    double cpu = 0;
};

// Shows the runs as usual and keeps each benchmark's times by its name (the function's name,
// with its arguments after a "/" where it has any): every run (each repetition is one), and
// the statistics Google Benchmark computed over the repetitions by their own names ("mean",
// "median", ...). A benchmark that failed keeps nothing.
class TimesReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // What ReportRuns keeps of the runs, without showing them.
    void keep(const std::vector<Run>& runs);

    // The time to compare: the median of the benchmark's runs; where only the statistics were
    // reported (--benchmark_report_aggregates_only), their median, else their mean. None for a
    // benchmark that did not run or failed.
    std::optional<Time> time(const std::string& name) const;
    // How many runs the time stands for.
    size_t runCount(const std::string& name) const;

    std::map<std::string, std::vector<Time>> runs;
    std::map<std::string, std::map<std::string, Time>> statistics;
};

// Prints "<what>: <ours label> T ms (CPU T ms), <baseline label> T ms (CPU T ms); ratio R (CPU
// R)", or that a benchmark failed.
void printRatio(const TimesReporter& times, const char* what, const std::string& ours,
                const char* oursLabel, const std::string& baseline, const char* baselineLabel);
// The same line as a text.
std::string ratioLine(const TimesReporter& times, const char* what, const std::string& ours,
                      const char* oursLabel, const std::string& baseline,
                      const char* baselineLabel);

} // namespace examora::bench
