#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace examora
{

struct ZipEntry {
    QString name; // the path inside the archive, with "/" between folders
    QByteArray data;
};

// A zip archive of the entries, in their order, made in memory. Throws 75 when it cannot be made.
QByteArray zipArchive(const std::vector<ZipEntry>& entries);

} // namespace examora
