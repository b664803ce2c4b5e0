#pragma once

#include <QString>

class QIODevice;

namespace examora
{

class Database;

// Writes the practice quiz page for the exam in OUT_BIN: the head, the script that grades and
// clears the answers, the questions, the buttons, the answer index and one answer block per
// question. The text is UTF-8 and begins with a byte-order mark, which browsers honour, so
// every character of the bank shows as typed. Throws the store's or the device's error: an
// empty OUT_BIN throws 3021 before anything is written; after any other failure what was
// written up to then stays on the device.
void write_practice_page(QIODevice& out, Database& store, const QString& title,
                         const QString& instructions);

} // namespace examora
