#pragma once

#include <QIODevice>
#include <QString>
#include <memory>

namespace examora
{

// How hard the entries are deflated: zlib's best, as the packages have always been made.
inline constexpr int kZipDeflateLevel = 9;

// A zip archive written as it goes, in bounded memory whatever the number of entries: each
// entry's local header and deflated bytes go to the device as the entry is written, its
// central directory record to a temporary file beside the archive, copied to the end when the
// archive is finished; ZIP64's records where the archive needs them (more than 65,535 entries,
// or an entry or the directory past 4 GiB). The device need not seek.
class ZipWriter
{
public:
    // `out` is open for writing; the central directory waits in `spoolFolder` (the archive's
    // own folder, so that a large one neither fills a small /tmp nor its memory). Throws 75
    // when the temporary file cannot be made.
    ZipWriter(QIODevice& out, const QString& spoolFolder);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Ends the entry before (if any) and starts one of that name ("/" between folders): what is
    // written to the device returned goes into it, up to the next entry or the end. An entry of
    // up to a megabyte is deflated whole, its sizes in its header (or stored as it is, when
    // deflating does not make it smaller); a longer one is deflated as it comes, its sizes
    // after it. Throws 75 when the archive could not be written so far, or the name is too long.
    QIODevice& startEntry(const QString& name);
    // Ends the last entry and writes the central directory and the end records. Throws 75 when
    // the archive could not be written.
    void finish();

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace examora
