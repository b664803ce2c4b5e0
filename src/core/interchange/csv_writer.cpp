/*
 * Streams an export out as CSV text, building and writing a single row at a time. The header and
 * the rows walk the same column table and skip the same columns, which keeps names and values
 * aligned. Each value is picked by its column's field, then quoted if needed.
 */
#include "core/interchange/csv.h"
#include "core/interchange/export_feed.h"

#include <QIODevice>

namespace examora
{

namespace
{

// A field in double quotes when it holds a comma, a quote, a line break or surrounding blanks.
QString field(const QString& value)
{
    // front() and back() need a character, so the empty check comes before them.
    const bool quote = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) ||
                       value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')) ||
                       (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!quote)
        return value;
    // Inner quotes are doubled before the outer pair goes on: say "hi" becomes "say ""hi""".
    QString doubled = value;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString valueOf(const CsvColumn& column, const Category& category, const Question& q)
{
    switch (column.field) {
    case CsvField::Category:
        return category.category;
    case CsvField::Title:
        return category.title;
    case CsvField::Author:
        return category.author;
    case CsvField::Course:
        return category.course;
    case CsvField::Question:
        return orEmpty(q.question);
    case CsvField::Type:
        return orEmpty(q.type);
    case CsvField::Answer:
        return orEmpty(q.answer);
    case CsvField::Response:
        return orEmpty(q.responses[size_t(column.response)]);
    case CsvField::Explanation:
        return orEmpty(q.explanation);
    case CsvField::Include:
        return q.include ? QStringLiteral("1") : QStringLiteral("0");
    // Ends in an empty string, not an error, so a Derived column that is written would give an
    // empty cell.
    case CsvField::Derived:
        break;
    }
    return {};
}

} // namespace

void writeCsv(ExportFeed& feed, QIODevice& out)
{
    QString head(QChar(0xFEFF)); // the byte-order mark spreadsheets look for
    QStringList header;
    for (const CsvColumn& c : kCsvColumns)
        if (c.written)
            header << QLatin1String(c.name);
    head += header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    out.write(head.toUtf8());
    QString row;
    for (const ExportSection& section : feed.sections()) {
        for (qint64 i = 0; i < section.questions; ++i) {
            const Question& q = feed.next();
            // The flags decide what the pages count as correct; ANSWER is what the file says.
            QString flagged;
            for (int r = 0; r < 5; ++r)
                if (q.isCorrect(r))
                    flagged += responseLetter(r);
            // Compared as text, with the letters in index order: flags 0 and 2 give AC, so an
            // ANSWER of CA gets the note too. It must be added before the following next(), where
            // ChosenQuestions reports and clears the notes.
            if (flagged != orEmpty(q.answer))
                feed.notes() << QStringLiteral("its ANSWER \"%1\" and its correct responses (%2) "
                                               "disagree: ANSWER is written")
                                    .arg(orEmpty(q.answer), flagged);
            row.clear();
            bool first = true;
            for (const CsvColumn& column : kCsvColumns)
                if (column.written) {
                    if (!first)
                        row += QLatin1Char(',');
                    first = false;
                    row += field(valueOf(column, section.category, q));
                }
            row += QStringLiteral("\r\n");
            // A failed write leaves its error on the device; ChosenQuestions finds it at the
            // following next() or finish() and stops the export.
            out.write(row.toUtf8());
        }
    }
}

} // namespace examora
