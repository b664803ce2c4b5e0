// Moodle XML: any bytes read in pieces cut by the scan of the bytes give exactly what reading
// them whole gives (the questions, the report's notes, the fault named), and nothing but the
// program's errors comes out.
#include "core/interchange/moodle_xml.h"
#include "fuzz_results.h"

#include <cstdint>
#include <limits>

using namespace examora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // One question a piece, so that a file of two questions is already read in pieces.
    const QString pieced = fuzz::readOrFault([&] { return readMoodleXml(bytes, 1); });
    const QString whole =
        fuzz::readOrFault([&] { return readMoodleXml(bytes, std::numeric_limits<size_t>::max()); });
    if (pieced != whole)
        fuzz::fail("read in pieces and whole differ", pieced + "\n----\n" + whole);
    return 0;
}
