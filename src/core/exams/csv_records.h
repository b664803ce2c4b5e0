#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace examora
{

// One record of a CSV text and the line it begins on (1 for the first).
struct CsvRecord {
    int line = 0;
    QStringList fields;
};

// The records of a CSV text: fields separated by commas, a field in double quotes may hold
// commas, doubled quotes and line breaks; records end with CR LF or LF. Empty lines hold no
// record. Throws 321 naming the line of a quoted field left open or of text after a closing
// quote, the marks of a file cut short or damaged.
std::vector<CsvRecord> csvRecords(const QString& text);

} // namespace examora
