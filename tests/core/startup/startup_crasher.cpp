// Runs the start-up compaction on a folder and kills itself with SIGKILL at a chosen moment:
// before step N, a number of milliseconds into the compaction itself or into opening the bank
// and building its search index, or once the build has indexed its Nth chunk of questions.
#include "core/startup/startup.h"

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace
{

void killAfter(int ms)
{
    std::thread([ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        std::raise(SIGKILL);
    }).detach();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: startup_crasher <folder> step|during|indexing|indexed <n>\n");
        return 2;
    }
    const QString mode = args[2];
    const int n = args[3].toInt();
    int chunks = 0;
    try {
        examora::compactAndOpen(
            args[1],
            [&](int step) {
                if (mode == "step" && step == n)
                    std::raise(SIGKILL);
                if ((mode == "during" && step == 4) || (mode == "indexing" && step == 8))
                    killAfter(n);
            },
            [&](qint64, qint64) {
                if (mode == "indexed" && ++chunks == n)
                    std::raise(SIGKILL);
                return true;
            });
    } catch (const examora::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Reached only when the start-up finished before the kill: wait for it.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    return 3;
}
