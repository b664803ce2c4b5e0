// The benchmarks' report of times on runs as Google Benchmark hands them over: repetitions,
// their statistics, a failed benchmark and a benchmark with arguments.
#include "bench_runs.h"

#include <QTest>

using namespace examora::bench;
using Run = benchmark::BenchmarkReporter::Run;

namespace
{

// One run of `iterations` iterations that took `ms` milliseconds each.
Run run(const char* name, double ms, double cpuMs, int iterations = 10)
{
    Run r;
    r.run_name.function_name = name;
    r.run_name.iterations = "iterations:" + std::to_string(iterations);
    r.run_name.time_type = "real_time";
    r.iterations = iterations;
    r.time_unit = benchmark::kMillisecond;
    r.real_accumulated_time = ms * iterations / 1000;
    r.cpu_accumulated_time = cpuMs * iterations / 1000;
    return r;
}

// A statistic over the repetitions, as the library reports it after them: one iteration
// holding the statistic's value.
Run statistic(const char* name, const char* which, double ms,
              benchmark::StatisticUnit unit = benchmark::kTime)
{
    Run r = run(name, ms, ms, 1);
    r.run_type = Run::RT_Aggregate;
    r.aggregate_name = which;
    r.aggregate_unit = unit;
    return r;
}

// Three repetitions and the four statistics the library adds after them.
std::vector<Run> repeated(const char* name, double a, double b, double c)
{
    const double mean = (a + b + c) / 3;
    return {run(name, a, a * 0.9),
            run(name, b, b * 0.9),
            run(name, c, c * 0.9),
            statistic(name, "mean", mean),
            statistic(name, "median", b),
            statistic(name, "stddev", 0.5),
            statistic(name, "cv", 7.2, benchmark::kPercentage)};
}

} // namespace

class TestBenchRuns : public QObject
{
    Q_OBJECT

private slots:
    // The statistics come after the runs under the same name; the ratio is still of the runs.
    void ratioOfRepeatedRuns()
    {
        TimesReporter times;
        times.keep(repeated("BM_ImportGift", 11.0, 11.4, 12.0));
        times.keep(repeated("BM_InsertPlain", 4.2, 4.0, 3.8));
        QCOMPARE(times.runCount("BM_ImportGift"), size_t(3));
        QCOMPARE(times.time("BM_ImportGift")->real, 11.4);
        QCOMPARE(times.time("BM_InsertPlain")->real, 4.0);
        QCOMPARE(times.statistics["BM_ImportGift"]["stddev"].real, 0.5);
        QVERIFY(!times.statistics["BM_ImportGift"].count("cv")); // a percentage, not a time
        QCOMPARE(ratioLine(times, "GIFT", "BM_ImportGift", "import", "BM_InsertPlain", "insert"),
                 std::string("GIFT: import 11.4 ms (CPU 10.3 ms), insert 4.0 ms (CPU 3.6 ms); "
                             "ratio 2.85 (CPU 2.85)"));
    }

    void oneRunEach()
    {
        TimesReporter times;
        times.keep({run("BM_DrawRoutine", 120, 100)});
        times.keep({run("BM_DrawPlain", 100, 80)});
        QCOMPARE(ratioLine(times, "draw", "BM_DrawRoutine", "routine", "BM_DrawPlain", "SQL"),
                 std::string("draw: routine 120.0 ms (CPU 100.0 ms), SQL 100.0 ms (CPU 80.0 ms); "
                             "ratio 1.20 (CPU 1.25)"));
    }

    // An even number of runs: the middle two's mean.
    void medianOfAnEvenNumber()
    {
        TimesReporter times;
        times.keep({run("BM_A", 1, 1), run("BM_A", 9, 9), run("BM_A", 3, 3), run("BM_A", 5, 5)});
        QCOMPARE(times.time("BM_A")->real, 4.0);
    }

    // With --benchmark_report_aggregates_only the statistics are all there is.
    void statisticsOnly()
    {
        TimesReporter times;
        times.keep({statistic("BM_A", "mean", 6), statistic("BM_A", "median", 5),
                    statistic("BM_A", "stddev", 1)});
        times.keep({statistic("BM_B", "mean", 2), statistic("BM_B", "stddev", 1)});
        QCOMPARE(times.time("BM_A")->real, 5.0);
        QCOMPARE(times.time("BM_B")->real, 2.0);
    }

    void failedBenchmarkGivesNoRatio()
    {
        TimesReporter times;
        Run failed = run("BM_ImportMoodle", 11, 11);
        failed.error_occurred = true;
        failed.error_message = "the import did not add every question";
        times.keep({failed});
        times.keep({run("BM_InsertPlain", 4, 4)});
        QVERIFY(!times.time("BM_ImportMoodle"));
        QVERIFY(!times.time("BM_Missing"));
        QCOMPARE(
            ratioLine(times, "Moodle XML", "BM_ImportMoodle", "import", "BM_InsertPlain", "insert"),
            std::string("Moodle XML: no ratio (a benchmark failed)"));
    }

    // Arguments are part of the name; runs of other arguments are not mixed in.
    void argumentsKeepTheirOwnTimes()
    {
        TimesReporter times;
        Run small = run("BM_Draw", 2, 2);
        small.run_name.args = "1000";
        Run large = run("BM_Draw", 20, 20);
        large.run_name.args = "10000";
        times.keep({small, large});
        QCOMPARE(times.time("BM_Draw/1000")->real, 2.0);
        QCOMPARE(times.time("BM_Draw/10000")->real, 20.0);
        QVERIFY(!times.time("BM_Draw"));
    }

    // Times in another unit are given in milliseconds.
    void unitsBecomeMilliseconds()
    {
        TimesReporter times;
        Run r = run("BM_Key", 0, 0, 1000);
        r.time_unit = benchmark::kMicrosecond;
        r.real_accumulated_time = 0.5; // 1000 iterations of 500 us
        r.cpu_accumulated_time = 0.25;
        times.keep({r});
        QCOMPARE(times.time("BM_Key")->real, 0.5);
        QCOMPARE(times.time("BM_Key")->cpu, 0.25);
    }
};

QTEST_GUILESS_MAIN(TestBenchRuns)
#include "tst_bench_runs.moc"
