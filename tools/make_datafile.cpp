// Writes a fresh data file beside the program when none is there yet.
#include "core/error.h"
#include "core/store/datafile.h"
#include "core/web/engine_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

// Exits with 0 both after writing the file and when the target already exists, in which case the
// engine source isn't even opened; 1 means a failure and 2 wrong usage.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_datafile <data.mdb> <engine source>\n");
        return 2;
    }
    const QString target = args[1];
    if (QFileInfo::exists(target))
        return 0; // the teacher's question bank: never replaced
    QFile engine(args[2]);
    if (!engine.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_datafile: cannot read %s\n", qPrintable(args[2]));
        return 1;
    }
    const QString text = examora::engineTextFromSource(engine.readAll());
    try {
        // The file is built under a side name, data.mdb.new for data.mdb, and renamed when
        // complete, so an interrupted run never leaves a half-written target that the next run
        // would keep. A leftover side file is removed first.
        const QString partial = target + QStringLiteral(".new");
        QFile::remove(partial);
        examora::createDataFile(partial, text);
        if (!QFile::rename(partial, target))
            throw examora::Error(examora::ErrorNumber::FileAccess,
                                 QStringLiteral("cannot rename %1").arg(partial));
    } catch (const examora::Error& e) {
        std::fprintf(stderr, "make_datafile: %s\n", e.what());
        return 1;
    }
    std::printf("make_datafile: wrote %s\n", qPrintable(target));
    return 0;
}
