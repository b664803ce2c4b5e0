// CSV: any bytes are read to their questions or to the program's error for them, and nothing
// else comes out.
#include "core/interchange/csv.h"
#include "core/interchange/file_text.h"
#include "fuzz_results.h"

#include <cstdint>

using namespace examora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString read = fuzz::readOrFault([&] { return readCsv(decodeUtf8(bytes)); });
    if (read != fuzz::readOrFault([&] { return readCsv(decodeUtf8(bytes)); }))
        fuzz::fail("two readings differ", read);
    return 0;
}
