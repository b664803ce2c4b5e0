#pragma once

#include <QByteArray>
#include <QIODevice>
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

// The entries of an archive written as it goes: each entry's bytes are asked for only when the
// archive reaches it, so that no more than one entry lies in memory at a time.
class ZipContents
{
public:
    virtual ~ZipContents() = default;
    virtual size_t count() const = 0;
    virtual QString name(size_t entry) const = 0;
    // Starts the entry's bytes from the first, also when it is asked for again.
    virtual void open(size_t entry) = 0;
    // The next bytes of the entry opened last; empty at its end.
    virtual QByteArray read() = 0;
};

// Writes the archive of the contents, in their order, deflated, to `out` (open for writing and
// seekable). Throws 75 when libzip cannot make it, and what the contents threw.
void writeZip(QIODevice& out, ZipContents& contents);

} // namespace examora
