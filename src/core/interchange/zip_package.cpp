#include "core/interchange/zip_package.h"

#include "core/error.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryFile>
#include <QtEndian>
#include <zlib.h>

namespace examora
{

namespace
{

// The records of the zip format (PKWARE's APPNOTE), little-endian.
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kDataDescriptor = 0x08074b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kZip64End = 0x06064b50;
constexpr quint32 kZip64Locator = 0x07064b50;
constexpr quint32 kEnd = 0x06054b50;
constexpr quint16 kZip64Extra = 0x0001;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;
constexpr quint16 kSizesAfterData = 1u << 3;
constexpr quint16 kUtf8Name = 1u << 11;
constexpr quint16 kNeeded = 20;                    // deflate
constexpr quint16 kNeededZip64 = 45;               // ZIP64's records
constexpr quint16 kMadeBy = 0x0300 | kNeededZip64; // Unix, for the files' modes
constexpr quint32 kRegularFile = 0100644u << 16;   // rw-r--r--
constexpr quint32 kMax32 = 0xffffffffu;
constexpr quint16 kMax16 = 0xffffu;

// An entry up to this size is deflated whole; past it, as it comes.
constexpr qsizetype kWhole = 1024 * 1024;
// How much of the central directory waits in memory before it goes to its temporary file.
constexpr qsizetype kDirectoryHeld = 256 * 1024;

void put16(QByteArray& to, quint16 v)
{
    const quint16 le = qToLittleEndian(v);
    to.append(reinterpret_cast<const char*>(&le), 2);
}

void put32(QByteArray& to, quint32 v)
{
    const quint32 le = qToLittleEndian(v);
    to.append(reinterpret_cast<const char*>(&le), 4);
}

void put64(QByteArray& to, quint64 v)
{
    const quint64 le = qToLittleEndian(v);
    to.append(reinterpret_cast<const char*>(&le), 8);
}

// The bits 1 and 2 of the flags that tell a reader how hard the entry was deflated.
quint16 levelFlags()
{
    return kZipDeflateLevel >= 8 ? 2 : kZipDeflateLevel <= 1 ? 6 : kZipDeflateLevel == 2 ? 4 : 0;
}

[[noreturn]] void cannotMake(const QString& why)
{
    throw Error(ErrorNumber::FileAccess,
                QStringLiteral("Path/File access error: the package cannot be made (%1)").arg(why));
}

class EntryDevice : public QIODevice
{
public:
    explicit EntryDevice(ZipWriter::State& state) : state_(state) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    ZipWriter::State& state_;
};

} // namespace

struct ZipWriter::State {
    QIODevice& out;
    QTemporaryFile directoryFile;
    QByteArray directory; // central directory records not yet in directoryFile
    quint16 dosTime = 0;
    quint16 dosDate = 0;
    quint64 offset = 0; // of the next byte written to `out`
    quint64 entries = 0;
    QString failure; // the first write that failed
    z_stream zip{};
    bool zipReady = false;
    EntryDevice device{*this};

    // The entry being written.
    bool open = false;
    QByteArray name;
    quint64 localOffset = 0;
    bool streamed = false;
    QByteArray pending; // bytes not yet deflated
    QByteArray deflated;
    quint32 crc = 0;
    quint64 size = 0;
    quint64 compressedSize = 0;
    quint16 method = kDeflated;

    explicit State(QIODevice& device) : out(device) {}
    ~State()
    {
        if (zipReady)
            deflateEnd(&zip);
    }

    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    void write(const char* bytes, qint64 length)
    {
        if (!failure.isEmpty() || length == 0)
            return;
        offset += quint64(length);
        // A write taken in part is tried again from where it stopped, so that the refusal
        // that follows leaves its error on the device.
        while (length > 0) {
            const qint64 written = out.write(bytes, length);
            if (written <= 0) {
                failure = out.errorString();
                return;
            }
            bytes += written;
            length -= written;
        }
    }

    void take(const char* data, qint64 length)
    {
        pending.append(data, qsizetype(length));
        if (pending.size() < kWhole)
            return;
        if (!streamed) {
            streamed = true;
            writeLocalHeader();
        }
        deflatePending(Z_NO_FLUSH);
    }

    // Deflates what is pending, straight to the archive.
    void deflatePending(int flush)
    {
        crc = quint32(
            crc32(crc, reinterpret_cast<const Bytef*>(pending.constData()), uInt(pending.size())));
        size += quint64(pending.size());
        zip.next_in = reinterpret_cast<Bytef*>(pending.data());
        zip.avail_in = uInt(pending.size());
        char buffer[64 * 1024];
        int result = Z_OK;
        do {
            zip.next_out = reinterpret_cast<Bytef*>(buffer);
            zip.avail_out = sizeof buffer;
            result = deflate(&zip, flush);
            const qint64 made = qint64(sizeof buffer - zip.avail_out);
            write(buffer, made);
            compressedSize += quint64(made);
        } while (zip.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
        pending.clear();
    }

    // Deflates the whole entry into `deflated`, or keeps it as it is when that is no smaller.
    void deflateWhole()
    {
        crc = quint32(
            crc32(0, reinterpret_cast<const Bytef*>(pending.constData()), uInt(pending.size())));
        size = quint64(pending.size());
        deflated.resize(qsizetype(deflateBound(&zip, uLong(pending.size()))));
        zip.next_in = reinterpret_cast<Bytef*>(pending.data());
        zip.avail_in = uInt(pending.size());
        zip.next_out = reinterpret_cast<Bytef*>(deflated.data());
        zip.avail_out = uInt(deflated.size());
        if (deflate(&zip, Z_FINISH) != Z_STREAM_END)
            cannotMake(QStringLiteral("zlib could not deflate an entry"));
        deflated.resize(qsizetype(zip.total_out));
        method = deflated.size() < pending.size() ? kDeflated : kStored;
        compressedSize = quint64(method == kDeflated ? deflated.size() : pending.size());
    }

    quint16 flags() const
    {
        quint16 f = method == kDeflated ? levelFlags() : 0;
        if (streamed)
            f |= kSizesAfterData;
        for (const char c : name)
            if (uchar(c) >= 0x80)
                return f | kUtf8Name;
        return f;
    }

    // A streamed entry may pass 4 GiB: its header says its sizes are in a ZIP64 field, so
    // that the data descriptor after it holds them in eight bytes each.
    void writeLocalHeader()
    {
        QByteArray header;
        put32(header, kLocalHeader);
        put16(header, streamed ? kNeededZip64 : kNeeded);
        put16(header, flags());
        put16(header, method);
        put16(header, dosTime);
        put16(header, dosDate);
        put32(header, streamed ? 0 : crc);
        put32(header, streamed ? kMax32 : quint32(compressedSize));
        put32(header, streamed ? kMax32 : quint32(size));
        put16(header, quint16(name.size()));
        put16(header, streamed ? 20 : 0);
        header += name;
        if (streamed) {
            put16(header, kZip64Extra);
            put16(header, 16);
            put64(header, 0);
            put64(header, 0);
        }
        write(header);
    }

    void start(const QString& entryName)
    {
        if (open)
            end();
        if (!failure.isEmpty())
            cannotMake(failure);
        name = entryName.toUtf8();
        if (name.size() > kMax16)
            cannotMake(QStringLiteral("an entry's name is too long"));
        open = true;
        streamed = false;
        localOffset = offset;
        pending.clear();
        crc = 0;
        size = 0;
        compressedSize = 0;
        method = kDeflated;
        if (deflateReset(&zip) != Z_OK)
            cannotMake(QStringLiteral("zlib could not start an entry"));
    }

    void end()
    {
        open = false;
        if (streamed) {
            deflatePending(Z_FINISH);
            QByteArray descriptor;
            put32(descriptor, kDataDescriptor);
            put32(descriptor, crc);
            put64(descriptor, compressedSize);
            put64(descriptor, size);
            write(descriptor);
        } else {
            deflateWhole();
            writeLocalHeader();
            write(method == kDeflated ? deflated : pending);
        }
        addToDirectory();
        ++entries;
    }

    // The entry's record in the central directory; what passes 32 bits goes in a ZIP64 field.
    void addToDirectory()
    {
        QByteArray extra;
        if (size >= kMax32)
            put64(extra, size);
        if (compressedSize >= kMax32)
            put64(extra, compressedSize);
        if (localOffset >= kMax32)
            put64(extra, localOffset);
        const bool zip64 = !extra.isEmpty() || streamed;
        QByteArray& d = directory;
        put32(d, kCentralHeader);
        put16(d, kMadeBy);
        put16(d, zip64 ? kNeededZip64 : kNeeded);
        put16(d, flags());
        put16(d, method);
        put16(d, dosTime);
        put16(d, dosDate);
        put32(d, crc);
        put32(d, quint32(std::min<quint64>(compressedSize, kMax32)));
        put32(d, quint32(std::min<quint64>(size, kMax32)));
        put16(d, quint16(name.size()));
        put16(d, extra.isEmpty() ? 0 : quint16(extra.size() + 4));
        put16(d, 0); // no comment
        put16(d, 0); // disk 0
        put16(d, 0); // internal attributes
        put32(d, kRegularFile);
        put32(d, quint32(std::min<quint64>(localOffset, kMax32)));
        d += name;
        if (!extra.isEmpty()) {
            put16(d, kZip64Extra);
            put16(d, quint16(extra.size()));
            d += extra;
        }
        if (d.size() >= kDirectoryHeld)
            spoolDirectory();
    }

    void spoolDirectory()
    {
        if (directoryFile.write(directory) != directory.size())
            cannotMake(QStringLiteral("its directory cannot be kept in %1: %2")
                           .arg(directoryFile.fileName(), directoryFile.errorString()));
        directory.clear();
    }

    void finish()
    {
        if (open)
            end();
        spoolDirectory();
        const quint64 directoryOffset = offset;
        if (!directoryFile.seek(0))
            cannotMake(directoryFile.errorString());
        QByteArray chunk;
        while (!(chunk = directoryFile.read(1024 * 1024)).isEmpty())
            write(chunk);
        const quint64 directorySize = offset - directoryOffset;
        if (directorySize != quint64(directoryFile.size()))
            cannotMake(QStringLiteral("its directory cannot be read back from %1")
                           .arg(directoryFile.fileName()));

        QByteArray end;
        const bool zip64 =
            entries >= kMax16 || directorySize >= kMax32 || directoryOffset >= kMax32;
        if (zip64) {
            const quint64 zip64End = offset;
            put32(end, kZip64End);
            put64(end, 44); // the size of the rest of this record
            put16(end, kMadeBy);
            put16(end, kNeededZip64);
            put32(end, 0); // this disk
            put32(end, 0); // the directory's disk
            put64(end, entries);
            put64(end, entries);
            put64(end, directorySize);
            put64(end, directoryOffset);
            put32(end, kZip64Locator);
            put32(end, 0);
            put64(end, zip64End);
            put32(end, 1); // disks
        }
        put32(end, kEnd);
        put16(end, 0);
        put16(end, 0);
        put16(end, quint16(std::min<quint64>(entries, kMax16)));
        put16(end, quint16(std::min<quint64>(entries, kMax16)));
        put32(end, quint32(std::min<quint64>(directorySize, kMax32)));
        put32(end, quint32(std::min<quint64>(directoryOffset, kMax32)));
        put16(end, 0); // no comment
        write(end);
        if (!failure.isEmpty())
            cannotMake(failure);
    }
};

namespace
{

qint64 EntryDevice::writeData(const char* data, qint64 length)
{
    state_.take(data, length);
    return length;
}

} // namespace

ZipWriter::ZipWriter(QIODevice& out, const QString& spoolFolder)
    : state_(std::make_unique<State>(out))
{
    State& s = *state_;
    s.directoryFile.setFileTemplate(QDir(spoolFolder).filePath(QStringLiteral(".zip-XXXXXX")));
    if (!s.directoryFile.open())
        cannotMake(QStringLiteral("no temporary file for its directory in %1: %2")
                       .arg(spoolFolder, s.directoryFile.errorString()));
    if (deflateInit2(&s.zip, kZipDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        cannotMake(QStringLiteral("zlib could not start"));
    s.zipReady = true;
    // Every entry has the time the archive was made, in MS-DOS's local form.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    s.dosTime = quint16(time.hour() << 11 | time.minute() << 5 | time.second() / 2);
    s.dosDate = quint16(std::max(0, date.year() - 1980) << 9 | date.month() << 5 | date.day());
}

ZipWriter::~ZipWriter() = default;

QIODevice& ZipWriter::startEntry(const QString& name)
{
    state_->start(name);
    return state_->device;
}

void ZipWriter::finish()
{
    state_->finish();
}

} // namespace examora
