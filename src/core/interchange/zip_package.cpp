#include "core/interchange/zip_package.h"

#include "core/error.h"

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

} // namespace examora
