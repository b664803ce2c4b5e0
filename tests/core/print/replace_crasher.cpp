// Replaces key.txt and test.txt in a folder together, removing sheets.txt in the same
// replacement, and kills itself with SIGKILL just before step N of the replacement (counting
// every step the hook is called for). With "failing", test.txt cannot take its name, so the
// replacement is undone. Exits 0 when the replacement ends before step N, 1 when it fails.
#include "core/error.h"
#include "core/print/replace_together.h"

#include <QCoreApplication>
#include <QDir>
#include <QIODevice>
#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: replace_crasher <folder> <n> whole|failing\n");
        return 2;
    }
    const QDir folder(args[1]);
    const int n = args[2].toInt();
    const bool failing = args[3] == "failing";
    int steps = 0;
    try {
        examora::replace_together(
            {
                {folder.filePath("key.txt"), [](QIODevice& out) { out.write("new key\r\n"); }},
                {folder.filePath("test.txt"), [](QIODevice& out) { out.write("new test\r\n"); }},
                examora::FileToWrite::removal(folder.filePath("sheets.txt")),
            },
            [&](examora::ReplaceStep step, const QString& path) {
                if (++steps == n)
                    std::raise(SIGKILL);
                if (failing && step == examora::ReplaceStep::PutInPlace &&
                    path == folder.filePath("test.txt"))
                    throw examora::Error(examora::ErrorNumber::FileAccess, "cannot rename");
            });
    } catch (const examora::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
