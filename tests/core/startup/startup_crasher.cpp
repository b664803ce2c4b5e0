// Runs the start-up compaction on a folder and kills itself with SIGKILL at a chosen moment:
// before step N, or a number of milliseconds into the compaction itself.
#include "core/startup/startup.h"

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: startup_crasher <folder> step|during <n>\n");
        return 2;
    }
    const bool during = args[2] == "during";
    const int n = args[3].toInt();
    try {
        examora::compactAndOpen(args[1], [&](int step) {
            if (!during && step == n)
                std::raise(SIGKILL);
            if (during && step == 4) {
                std::thread([n] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(n));
                    std::raise(SIGKILL);
                }).detach();
            }
        });
    } catch (const examora::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Reached only when the compaction finished before the kill: wait for it.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    return 3;
}
