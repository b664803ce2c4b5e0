// GIFT: any bytes are read, piece by piece, to their questions or to the program's error for
// them, and nothing else comes out.
#include "core/interchange/file_text.h"
#include "core/interchange/gift.h"
#include "fuzz_results.h"

#include <cstdint>

using namespace examora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString read = fuzz::readOrFault([&] { return readGift(decodeUtf8(bytes)); });
    // Reading is the same every time: nothing of one reading is left for the next.
    if (read != fuzz::readOrFault([&] { return readGift(decodeUtf8(bytes)); }))
        fuzz::fail("two readings differ", read);
    return 0;
}
