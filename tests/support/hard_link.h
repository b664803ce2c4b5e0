#pragma once

// A second name for a file, as `ln` without -s makes it: the same file under both.

#include <QFile>
#include <QString>
#include <unistd.h>

namespace examora::test
{

inline bool hardLink(const QString& file, const QString& newName)
{
    return ::link(QFile::encodeName(file).constData(), QFile::encodeName(newName).constData()) == 0;
}

} // namespace examora::test
