/*
 * Splits a CSV text into records in one forward pass, with an index into the text and a line
 * counter that moves along with it. The outer loop skips empty lines and starts a record; the
 * inner one reads one field a turn until no comma follows. Damaged text throws, so a caller never
 * receives a partial list.
 */
#include "core/exams/csv_records.h"

#include "core/interchange/file_text.h"

namespace examora
{

std::vector<CsvRecord> csvRecords(const QString& text)
{
    std::vector<CsvRecord> records;
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    while (i < n) {
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
            i += 2;
            ++line;
            continue;
        }
        if (text[i] == u'\n') {
            ++i;
            ++line;
            continue;
        }
        CsvRecord record;
        record.line = line;
        for (;;) {
            QString field;
            if (i < n && text[i] == u'"') {
                // The counter moves on with line breaks inside the field, so the opening line is
                // kept for the error.
                const int opened = line;
                ++i;
                for (;;) {
                    if (i >= n)
                        throw formatError(QStringLiteral("line %1").arg(opened),
                                          QStringLiteral("a quoted field is never closed"));
                    const qsizetype quote = text.indexOf(u'"', i);
                    const qsizetype end = quote < 0 ? n : quote;
                    const QStringView piece = QStringView(text).sliced(i, end - i);
                    line += int(piece.count(u'\n'));
                    field += piece;
                    i = end;
                    // No quote was left in the text: the next turn meets the check at the loop's
                    // top and throws.
                    if (i >= n)
                        continue;
                    // A doubled quote stands for one and the field goes on: "a""b" in quotes reads
                    // as a"b.
                    if (i + 1 < n && text[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n')
                    throw formatError(QStringLiteral("line %1").arg(line),
                                      QStringLiteral("text follows a closing quote"));
            } else {
                qsizetype end = i;
                while (end < n && text[end] != u',' && text[end] != u'\r' && text[end] != u'\n')
                    ++end;
                field = text.sliced(i, end - i);
                i = end;
            }
            record.fields << field;
            // A comma promises another field, even at the end of the text: "a," gives "a" and an
            // empty one.
            if (i < n && text[i] == u',') {
                ++i;
                continue;
            }
            break;
        }
        records.push_back(std::move(record));
        if (i < n && text[i] == u'\r')
            ++i;
        if (i < n && text[i] == u'\n') {
            ++i;
            ++line;
        }
    }
    return records;
}

} // namespace examora
