#pragma once

// The exports written as a plain C writer would write them, for bench_interchange to compare the
// program with: one pass over the bank through the SQLite C API (the connection opened as the
// program opens its own, the rows read in one transaction in the program's order), each text
// escaped in place into a buffer that goes to the file as it fills, and the file put in place as
// QSaveFile does (a temporary file beside it, fsync, rename). The bytes are the program's for
// every text without markup or character references, as the generated banks' texts are (the
// benchmark checks that they agree); a QTI package holds the same entries, deflated at the same
// level.

namespace examora::bench
{

enum class PlainFormat { Gift, Moodle, Csv, Qti };

// Writes every question of the bank at `bank` to `out`; false, with the reason on standard
// error, when it cannot (a text with markup among them in QTI).
bool writePlainExport(PlainFormat format, const char* bank, const char* out);

} // namespace examora::bench
