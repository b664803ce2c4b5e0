#include "core/interchange/zip_package.h"

#include "core/error.h"

#include <cstring>
#include <exception>
#include <memory>
#include <zip.h>

namespace examora
{

namespace
{

[[noreturn]] void fail(zip_error_t* error)
{
    const QString what = QString::fromUtf8(zip_error_strerror(error));
    zip_error_fini(error);
    throw Error(
        ErrorNumber::FileAccess,
        QStringLiteral("Path/File access error: the package cannot be made (%1)").arg(what));
}

[[noreturn]] void fail(zip_t* archive)
{
    const QString what = QString::fromUtf8(zip_strerror(archive));
    zip_discard(archive);
    throw Error(
        ErrorNumber::FileAccess,
        QStringLiteral("Path/File access error: the package cannot be made (%1)").arg(what));
}

} // namespace

QByteArray zipArchive(const std::vector<ZipEntry>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    // The archive is written into a buffer that outlives it: zip_close writes there.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        fail(&error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer);
        fail(&error);
    }
    zip_source_keep(buffer);
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(buffer, zip_source_free);

    for (const ZipEntry& entry : entries) {
        // The data stays with `entries` until the archive is closed.
        zip_source_t* data =
            zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        if (!data)
            fail(archive);
        if (zip_file_add(archive, entry.name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(data);
            fail(archive);
        }
    }
    if (zip_close(archive) < 0)
        fail(archive);

    QByteArray bytes;
    if (zip_source_open(buffer) < 0)
        throw Error(ErrorNumber::FileAccess,
                    QStringLiteral("Path/File access error: the package cannot be made"));
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    bytes.resize(qsizetype(size));
    const zip_int64_t read = zip_source_read(buffer, bytes.data(), zip_uint64_t(size));
    zip_source_close(buffer);
    if (read != size)
        throw Error(ErrorNumber::FileAccess,
                    QStringLiteral("Path/File access error: the package cannot be made"));
    return bytes;
}

namespace
{

// What the callbacks of libzip, which is C, cannot throw: kept and thrown once libzip returns.
struct Pending {
    std::exception_ptr thrown;
    zip_error_t error;
};

zip_int64_t failed(Pending& pending, int code)
{
    zip_error_set(&pending.error, code, 0);
    return -1;
}

// The archive itself: written to the device, which holds nothing before (ZIP_TRUNCATE).
struct ArchiveTarget {
    QIODevice* out;
    Pending pending;
};

zip_int64_t archiveCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto& target = *static_cast<ArchiveTarget*>(state);
    QIODevice& out = *target.out;
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
            ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS,
            ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE,
            ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = 0;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&target.pending.error, data, length);
    case ZIP_SOURCE_WRITE:
        return out.write(static_cast<const char*>(data), qint64(length)) == qint64(length)
                   ? zip_int64_t(length)
                   : failed(target.pending, ZIP_ER_WRITE);
    case ZIP_SOURCE_SEEK_WRITE: {
        const zip_int64_t to = zip_source_seek_compute_offset(
            zip_uint64_t(out.pos()), zip_uint64_t(out.size()), data, length, &target.pending.error);
        if (to < 0)
            return -1;
        return out.seek(to) ? 0 : failed(target.pending, ZIP_ER_SEEK);
    }
    case ZIP_SOURCE_TELL_WRITE:
        return out.pos();
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_READ: // nothing was there before
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
    case ZIP_SOURCE_BEGIN_WRITE:
    case ZIP_SOURCE_COMMIT_WRITE: // the caller puts the file in place
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
    case ZIP_SOURCE_FREE:
        return 0;
    default:
        return failed(target.pending, ZIP_ER_OPNOTSUPP);
    }
}

// The entries of the archive, read from the contents when libzip writes them, one at a time.
// Each entry's source holds no more than a pointer to the whole, so that a package of a
// million items keeps little for each beyond what libzip itself keeps.
struct EntrySources;
struct EntryRef {
    EntrySources* all;
};
struct EntrySources {
    ZipContents* contents;
    Pending* pending;
    std::vector<EntryRef> refs; // the entry is its ref's place here
    QByteArray chunk;
    qsizetype at = 0;
};

zip_int64_t entryCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* ref = static_cast<EntryRef*>(state);
    EntrySources& source = *ref->all;
    Pending& pending = *source.pending;
    try {
        switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        case ZIP_SOURCE_OPEN:
            source.contents->open(size_t(ref - source.refs.data()));
            source.chunk.clear();
            source.at = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            zip_uint64_t given = 0;
            auto* into = static_cast<char*>(data);
            while (given < length) {
                if (source.at == source.chunk.size()) {
                    source.chunk = source.contents->read();
                    source.at = 0;
                    if (source.chunk.isEmpty())
                        break;
                }
                const qsizetype n =
                    std::min(source.chunk.size() - source.at, qsizetype(length - given));
                std::memcpy(into + given, source.chunk.constData() + source.at, size_t(n));
                source.at += n;
                given += zip_uint64_t(n);
            }
            return zip_int64_t(given);
        }
        case ZIP_SOURCE_STAT:
            zip_stat_init(static_cast<zip_stat_t*>(data));
            return sizeof(zip_stat_t);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&pending.error, data, length);
        case ZIP_SOURCE_CLOSE:
            source.chunk.clear();
            return 0;
        case ZIP_SOURCE_FREE:
            return 0;
        default:
            return failed(pending, ZIP_ER_OPNOTSUPP);
        }
    } catch (...) {
        pending.thrown = std::current_exception();
        return failed(pending, ZIP_ER_INTERNAL);
    }
}

} // namespace

void writeZip(QIODevice& out, ZipContents& contents)
{
    ArchiveTarget target{&out, {}};
    zip_error_init(&target.pending.error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* file = zip_source_function_create(archiveCallback, &target, &error);
    if (!file)
        fail(&error);
    zip_t* archive = zip_open_from_source(file, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(file);
        fail(&error);
    }
    // One source for each entry, its bytes made only when libzip reads it.
    EntrySources sources{&contents, &target.pending, {}, {}, 0};
    sources.refs.assign(contents.count(), EntryRef{&sources});
    for (size_t i = 0; i < sources.refs.size(); ++i) {
        zip_source_t* data = zip_source_function(archive, entryCallback, &sources.refs[i]);
        if (!data)
            fail(archive);
        if (zip_file_add(archive, contents.name(i).toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) <
            0) {
            zip_source_free(data);
            fail(archive);
        }
    }
    if (zip_close(archive) < 0) {
        if (target.pending.thrown) {
            zip_discard(archive);
            std::rethrow_exception(target.pending.thrown);
        }
        fail(archive);
    }
}

} // namespace examora
