// CSV: any bytes are read to their questions or to the program's error for them, and nothing
// else comes out; the file read from the disk piece by piece gives exactly what its text read
// whole gives.
#include "core/interchange/csv.h"
#include "core/interchange/file_text.h"
#include "fuzz_results.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

using namespace examora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("input.csv"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzz::fail("cannot write the input", path);
    file.close();
    const QString whole = fuzz::readOrFault([&] { return readCsv(decodeUtf8(bytes)); });
    const QString streamed = fuzz::readOrFault([&] { return readCsvFile(path); });
    if (whole != streamed)
        fuzz::fail("read from the disk and whole differ", whole + "\n----\n" + streamed);
    return 0;
}
