#pragma once

// Generated question banks of any size for benchmarks: realistic text lengths and the value
// patterns the question editor stores.

#include <QString>
#include <cstdint>

namespace examora::bench
{

struct BankShape {
    int categories = 500;
    int questions = 100000;
    double markedFraction = 0.1;            // exactly this share of the questions has INCLUDE "1"
    double neverWrittenBackFraction = 0.02; // questions without MODIFIED
    std::uint64_t seed = 20261222;
    bool searchIndex = true; // the bank has Find's index, as the program keeps it
};

// Writes a new data file at `path` (which must not exist yet) holding a bank of that shape;
// the same shape and seed always give the same file contents.
void writeQuestionBank(const QString& path, const BankShape& shape,
                       const QString& engineText = QStringLiteral("' engine\r\n"));

} // namespace examora::bench
