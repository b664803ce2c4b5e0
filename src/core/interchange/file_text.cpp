/*
 * Holds the file handling that import and export share: reading and decoding on one side, writing
 * through QSaveFile on the other. Failures are turned into Error values with a number and the path
 * or line concerned. A writer opens, writes and then commits; until the commit succeeds, the
 * target keeps its old contents.
 */
#include "core/interchange/file_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <cerrno>

namespace examora
{

QByteArray readImportFile(const QString& path)
{
    QFile file(path);
    openImportFile(file);
    return file.readAll();
}

void openImportFile(QFile& file)
{
    const QString path = file.fileName();
    // A folder is not a file either, so it is reported as not found.
    if (!QFileInfo(path).isFile())
        throw Error(ErrorNumber::FileNotFound,
                    QStringLiteral("Could not find file '%1'.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(ErrorNumber::FileAccess, QStringLiteral("Path/File access error: '%1' cannot "
                                                            "be read (%2).")
                                                 .arg(path, file.errorString()));
}

QString decodeUtf8(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(view);
    if (!decoder.hasError())
        return text;
    // Find the first line that does not decode, to name it.
    qsizetype start = 0;
    int line = 1;
    while (start <= view.size()) {
        qsizetype end = view.indexOf('\n', start);
        if (end < 0)
            end = view.size();
        QStringDecoder one(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoder works when its result is made into a string.
        const QString decoded = one.decode(view.sliced(start, end - start));
        if (one.hasError())
            break;
        start = end + 1;
        ++line;
    }
    throw formatError(
        QStringLiteral("line %1").arg(line),
        QStringLiteral("the text is not UTF-8; save the file as UTF-8 and try again"));
}

Error formatError(const QString& where, const QString& what)
{
    // Both places are filled in one call, so a "%2" inside `where` is left as it is.
    return Error(ErrorNumber::InvalidFileFormat,
                 QStringLiteral("Invalid file format: %1: %2").arg(where, what));
}

void openForWriting(QSaveFile& file)
{
    const QString path = file.fileName();
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw Error(ErrorNumber::PathNotFound, QStringLiteral("Path not found: '%1'").arg(path));
    // Cleared so that a value left by an earlier call is not taken for the cause of this failure.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        // The system's own reason, for a folder that refuses even the administrator (a
        // read-only file system) as for one the user may not write.
        const int cause = errno;
        // The folder counts too, because QSaveFile creates its temporary file there.
        if (file.error() == QFileDevice::PermissionsError || cause == EACCES || cause == EPERM ||
            cause == EROFS || !QFileInfo(info.absolutePath()).isWritable())
            throw Error(ErrorNumber::PermissionDenied,
                        QStringLiteral("Permission denied: '%1'").arg(path));
        throw writeFailure(file);
    }
}

// Returns the error for the caller to throw, while the file still holds its error text.
Error writeFailure(const QSaveFile& file)
{
    return Error(ErrorNumber::FileAccess, QStringLiteral("Path/File access error: '%1' (%2)")
                                              .arg(file.fileName(), file.errorString()));
}

void commitWritten(QSaveFile& file)
{
    // An earlier write error is enough to refuse, so an incomplete file never replaces the target.
    if (file.error() != QFileDevice::NoError || !file.commit())
        throw writeFailure(file);
}

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    openForWriting(file);
    // A short write counts as a failure. Throwing destroys the uncommitted QSaveFile, which
    // discards the temporary file.
    if (file.write(bytes) != bytes.size())
        throw writeFailure(file);
    commitWritten(file);
}

} // namespace examora
