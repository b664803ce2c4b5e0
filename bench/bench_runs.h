#pragma once

// What the benchmarks on a generated bank share: their command-line options, and the report
// that keeps every benchmark's time to print the ratios at the end.

#include <QString>
#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <string>

namespace examora::bench
{

// --questions=N, --folder=DIR (where the bank's folder is made) and --iterations=N.
struct RunOptions {
    int questions = 0;
    QString folder;
    int iterations = 0;
};

// Reads the options left once benchmark::Initialize has taken its own, starting from the
// defaults; none when an argument is unknown, which is said on standard error.
std::optional<RunOptions> readRunOptions(int argc, char** argv, RunOptions defaults);

// Shows the runs as usual and keeps each benchmark's real time, in its unit, by name.
class TimesReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    std::map<std::string, double> millis;
};

// Prints "<what>: <ours label> T ms, <baseline label> T ms; ratio R", or that a benchmark failed.
void printRatio(const TimesReporter& times, const char* what, const std::string& ours,
                const char* oursLabel, const std::string& baseline, const char* baselineLabel);

} // namespace examora::bench
