/*
 * Keeps what is known of each file format in one table: its names, its file endings and whether it
 * can be read or written. Lookups by name or by ending walk the table and give nothing when no row
 * fits. Lookups by Format go through entry(), and the chooser filters are built from the rows that
 * allow the direction, so a change to a row reaches them all.
 */
#include "core/interchange/interchange_format.h"

#include <QFileInfo>

namespace examora
{

namespace
{

struct FormatName {
    Format format;
    const char* name;       // the --format value
    const char* title;      // for people
    const char* extensions; // the file endings it is known by, first the one written
    bool imports;
    bool exports;
};

// Row order matters: it orders the chooser filters, and formatOfFile() takes the first row that
// knows an ending. GIFT and Aiken both list txt, so quiz.txt gives Gift.
constexpr FormatName kFormats[] = {
    {Format::Moodle, "moodle", "Moodle XML", "xml", true, true},
    {Format::Gift, "gift", "GIFT", "gift txt", true, true},
    {Format::Aiken, "aiken", "Aiken", "txt", true, false},
    {Format::Csv, "csv", "CSV", "csv", true, true},
    {Format::Qti, "qti", "QTI 2.1 package", "zip", false, true},
};

const FormatName& entry(Format format)
{
    for (const FormatName& f : kFormats)
        if (f.format == format)
            return f;
    // A value without a row falls back to the first row, so the reference returned is valid for
    // any input.
    return kFormats[0];
}

QString filterOf(bool importing)
{
    QString filter;
    for (const FormatName& f : kFormats) {
        if (importing ? !f.imports : !f.exports)
            continue;
        QString patterns;
        for (const QString& ext : QString::fromLatin1(f.extensions).split(QLatin1Char(' ')))
            patterns +=
                (patterns.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("*.") + ext;
        // The GIFT row becomes "GIFT (*.gift *.txt)|*.gift;*.txt": blanks in the part shown,
        // semicolons in the pattern.
        QString shown = patterns;
        shown.replace(QLatin1Char(';'), QLatin1Char(' '));
        filter += (filter.isEmpty() ? QString() : QStringLiteral("|")) +
                  QString::fromLatin1(f.title) + QStringLiteral(" (") + shown +
                  QStringLiteral(")|") + patterns;
    }
    return filter;
}

} // namespace

std::optional<Format> formatNamed(const QString& name)
{
    for (const FormatName& f : kFormats)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return f.format;
    return std::nullopt;
}

std::optional<Format> formatOfFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return std::nullopt;
    for (const FormatName& f : kFormats)
        for (const QString& ext : QString::fromLatin1(f.extensions).split(QLatin1Char(' ')))
            if (suffix.compare(ext, Qt::CaseInsensitive) == 0)
                return f.format;
    return std::nullopt;
}

QString formatTitle(Format format)
{
    return QString::fromLatin1(entry(format).title);
}

bool canImport(Format format)
{
    return entry(format).imports;
}

bool canExport(Format format)
{
    return entry(format).exports;
}

QString importFilter()
{
    return filterOf(true);
}

QString exportFilter()
{
    return filterOf(false);
}

} // namespace examora
