#include "core/startup/output_guard.h"

#include "core/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace examora
{

namespace
{

struct BankFile {
    const char* name;
    const char* what;
};

constexpr BankFile kBankFiles[] = {
    {"data.mdb", "the question bank"},
    {"data1.mdb", "the question bank's scratch file"},
    {"data.mdb.lock", "the question bank's lock file"},
    {"data.mdb-journal", "the question bank's journal"},
};

// Links are followed this far at most; a longer chain cannot be opened anyway.
constexpr int kMostLinks = 40;

bool sameFile(const QString& a, const QString& b)
{
    struct stat first = {};
    struct stat second = {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Where writing to `path` would put the file: its canonical path when it exists, else the
// canonical path of its folder with its name, after any link to a file not yet there. Empty
// when the folder does not exist either.
QString landingPath(const QString& path)
{
    QFileInfo info(path);
    for (int links = 0; links < kMostLinks && info.isSymLink() && !info.exists(); ++links)
        info = QFileInfo(info.symLinkTarget());
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(info.fileName());
}

} // namespace

void refuseBankTarget(const QString& outputPath, const QString& bankFolder)
{
    const QString landing = landingPath(outputPath);
    for (const BankFile& file : kBankFiles) {
        const QString bankPath = QDir(bankFolder).filePath(QString::fromLatin1(file.name));
        if (sameFile(outputPath, bankPath) ||
            (!landing.isEmpty() && landing == landingPath(bankPath)))
            throw Error(ErrorNumber::FileAccess,
                        QStringLiteral("Path/File access error: '%1' is %2 (%3); nothing was "
                                       "written. Choose another file.")
                            .arg(outputPath, QString::fromLatin1(file.what),
                                 QString::fromLatin1(file.name)));
    }
}

} // namespace examora
