#include "bench_runs.h"

#include <cstdio>

namespace examora::bench
{

std::optional<RunOptions> readRunOptions(int argc, char** argv, RunOptions defaults)
{
    RunOptions options = defaults;
    for (int i = 1; i < argc; ++i) {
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
    for (const Run& run : runs)
        if (!run.error_occurred)
            millis[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
}

void printRatio(const TimesReporter& times, const char* what, const std::string& ours,
                const char* oursLabel, const std::string& baseline, const char* baselineLabel)
{
    const auto a = times.millis.find(ours);
    const auto b = times.millis.find(baseline);
    if (a == times.millis.end() || b == times.millis.end()) {
        std::printf("%s: no ratio (a benchmark failed)\n", what);
        return;
    }
    std::printf("%s: %s %.1f ms, %s %.1f ms; ratio %.2f\n", what, oursLabel, a->second,
                baselineLabel, b->second, a->second / b->second);
}

} // namespace examora::bench
