#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

namespace examora
{

// The contents of a file to import; throws 3024 when it is missing and 75 when it cannot be read.
QByteArray readImportFile(const QString& path);
// Opens the file to import for reading, with the same errors.
void openImportFile(QFile& file);

// A text file's bytes as text: UTF-8, with or without a byte-order mark. Throws 321 naming the
// first line that is not UTF-8.
QString decodeUtf8(const QByteArray& bytes);

// The error of a file that does not follow its format, at `where` ("line 12").
Error formatError(const QString& where, const QString& what);

// Writes `bytes` to `path` through a temporary file beside it that replaces the file only once
// it is complete. Throws 76 when the folder does not exist, 70 when it may not be written and 75
// when writing fails.
void writeWholeFile(const QString& path, const QByteArray& bytes);

// The steps of writeWholeFile, for a file written piece by piece: open (throwing 76, 70 or 75),
// the error of a write that failed (75), and putting the file in place (75 when any write or
// the replacement failed).
void openForWriting(QSaveFile& file);
Error writeFailure(const QSaveFile& file);
void commitWritten(QSaveFile& file);

} // namespace examora
