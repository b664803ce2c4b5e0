#include "core/startup/bank_location.h"

#include "core/startup/startup.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>

namespace examora
{

namespace
{

Error fileError(const QString& what, const QString& path, const QString& reason)
{
    return Error(ErrorNumber::FileAccess,
                 QStringLiteral("Path/File access error: %1 '%2' (%3)").arg(what, path, reason));
}

bool holdsBank(const QString& folder)
{
    return QFileInfo::exists(storePath(folder)) || QFileInfo::exists(scratchPath(folder));
}

void makeFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw fileError(QStringLiteral("cannot make the folder"), folder,
                        QStringLiteral("mkpath failed"));
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return; // the copy is in place; only its durability is less certain
    ::fsync(fd);
    ::close(fd);
}

// Copies the template into `folder` as data.mdb. The copy is written under a temporary name
// and renamed into place once it is complete and on disk, so a start cut short leaves either
// no data.mdb or a whole one. An existing data.mdb (another copy of the program got there
// first) is never replaced.
void copyTemplate(const QString& templatePath, const QString& folder)
{
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly))
        throw fileError(QStringLiteral("cannot read"), templatePath, source.errorString());
    QTemporaryFile part(QDir(folder).filePath(QStringLiteral("data.mdb.XXXXXX.part")));
    if (!part.open())
        throw fileError(QStringLiteral("cannot write in"), folder, part.errorString());
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        if (chunk.isEmpty() && source.error() != QFile::NoError)
            throw fileError(QStringLiteral("cannot read"), templatePath, source.errorString());
        if (part.write(chunk) != chunk.size())
            throw fileError(QStringLiteral("cannot write"), part.fileName(), part.errorString());
    }
    if (!part.flush() || ::fsync(part.handle()) != 0)
        throw fileError(QStringLiteral("cannot flush"), part.fileName(), part.errorString());
    part.close();

    const QString store = storePath(folder);
    // QFile::rename never replaces an existing file.
    if (!QFile::rename(part.fileName(), store) && !QFileInfo::exists(store))
        throw fileError(QStringLiteral("cannot rename"), part.fileName(), part.errorString());
    syncFolder(folder);
}

} // namespace

QString installedShareFolder(const QString& programFolder)
{
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/examora"));
}

QString installedHelpFolder(const QString& programFolder)
{
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/doc/examora/help"));
}

BankLocation locateBank(const QString& programFolder, Settings& settings)
{
    const QString programHelp = QDir(programFolder).filePath(QStringLiteral("help"));
    if (holdsBank(programFolder))
        return {programFolder, programHelp, std::nullopt};

    const QString share = installedShareFolder(programFolder);
    const QString templatePath = storePath(share);
    if (!QFileInfo(templatePath).isFile())
        return {programFolder, programHelp, std::nullopt};

    BankLocation where{QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                       installedHelpFolder(programFolder), std::nullopt};
    if (where.bankFolder.isEmpty()) {
        where.error = fileError(QStringLiteral("no data folder for"), programFolder,
                                QStringLiteral("no home folder"));
        return where;
    }
    const bool made = settings.read(kBankMadeSetting, QStringLiteral("0")) == QStringLiteral("1");
    if (holdsBank(where.bankFolder)) {
        if (!made)
            settings.write(kBankMadeSetting, QStringLiteral("1"));
        return where;
    }
    try {
        // The folder is there even when the bank has gone, so the start-up's lock can be
        // taken and what it reports is the missing file.
        makeFolder(where.bankFolder);
        // A bank that was made and has gone is reported by the start-up, not replaced.
        if (made)
            return where;
        copyTemplate(templatePath, where.bankFolder);
        settings.write(kBankMadeSetting, QStringLiteral("1"));
    } catch (const Error& e) {
        where.error = e;
    }
    return where;
}

} // namespace examora
