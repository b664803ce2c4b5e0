/*
 * Collects what happened to each question of an import or export and turns it into text, counts
 * and an exit code. Lines are either kept or handed to a sink with only a tally left behind, and
 * the counts add both sources, so the summary and exit code come out the same either way. Lines
 * about categories are tallied apart from the questions throughout. subjectOf() stands alone and
 * shortens a question's text to a label for such a line.
 */
#include "core/interchange/interchange_report.h"

#include "core/interchange/html_text.h"

#include <algorithm>

namespace examora
{

namespace
{

QString fateText(Fate fate, bool importing)
{
    switch (fate) {
    case Fate::AsItStands:
        return importing ? QStringLiteral("imported") : QStringLiteral("exported");
    case Fate::Adapted:
        return QStringLiteral("adapted");
    case Fate::Skipped:
        return QStringLiteral("skipped");
    case Fate::AlreadyInBank:
        return QStringLiteral("already in the bank");
    }
    return {};
}

} // namespace

void InterchangeReport::add(ReportLine line)
{
    // The sink is looked at for each line, so lines added before it was set stay in the vector and
    // are still counted.
    if (!sink)
        return lines.push_back(std::move(line));
    if (line.aboutCategory)
        ++sunkCategories;
    else
        ++sunk[size_t(line.fate)];
    sink(line);
}

int InterchangeReport::count(Fate fate) const
{
    // The fate's numeric value is the index, so a new Fate needs a larger array as well.
    int n = sunk[size_t(fate)];
    for (const ReportLine& line : lines)
        if (line.fate == fate && !line.aboutCategory)
            ++n;
    return n;
}

int InterchangeReport::categoryLines() const
{
    return sunkCategories +
           int(std::count_if(lines.begin(), lines.end(),
                             [](const ReportLine& line) { return line.aboutCategory; }));
}

int InterchangeReport::exitCode() const
{
    // The total takes in category lines, which count() leaves out, so a single one makes the sides
    // differ: three questions as they stand and one category line compare 3 with 4 and give 1. An
    // empty report compares 0 with 0 and gives 0 unless cancelled.
    int handedOn = sunkCategories;
    for (const int n : sunk)
        handedOn += n;
    return count(Fate::AsItStands) + count(Fate::AlreadyInBank) == int(lines.size()) + handedOn &&
                   !cancelled
               ? 0
               : 1;
}

QString InterchangeReport::summary() const
{
    // A cancelled run reports no counts, even when lines were added before it stopped.
    if (cancelled)
        return importing ? QStringLiteral("Import cancelled: nothing was added to the bank.")
                         : QStringLiteral("Export cancelled: no file was written.");
    const QString verb = importing ? QStringLiteral("imported") : QStringLiteral("exported");
    QString text = QStringLiteral("%1: %2 %3 as they stand, %4 adapted, %5 skipped")
                       .arg(file)
                       .arg(count(Fate::AsItStands))
                       .arg(verb)
                       .arg(count(Fate::Adapted))
                       .arg(count(Fate::Skipped));
    if (const int n = count(Fate::AlreadyInBank); n > 0)
        text += QStringLiteral(", %1 already in the bank").arg(n);
    // What a file or the bank has about its categories is lost apart from the questions.
    if (const int n = categoryLines(); n > 0)
        text += importing ? (n == 1 ? QStringLiteral("; 1 category description not kept")
                                    : QStringLiteral("; %1 category descriptions not kept").arg(n))
                          : (n == 1 ? QStringLiteral("; 1 category without its title, author "
                                                     "and course")
                                    : QStringLiteral("; %1 categories without their title, "
                                                     "author and course")
                                          .arg(n));
    return text + QLatin1Char('.');
}

QString InterchangeReport::lineText(const ReportLine& line) const
{
    QString out = line.place;
    if (!line.subject.isEmpty())
        out += QStringLiteral(" \"") + line.subject + QLatin1Char('"');
    out += QStringLiteral(": ") + fateText(line.fate, importing);
    if (!line.category.isEmpty() && line.fate != Fate::Skipped)
        out += (line.fate == Fate::AlreadyInBank ? QStringLiteral(", in \"")
                : importing                      ? QStringLiteral(" into \"")
                                                 : QStringLiteral(" from \"")) +
               line.category + QLatin1Char('"');
    for (const QString& note : line.notes)
        out += QStringLiteral("\n    ") + note;
    return out;
}

QString InterchangeReport::text() const
{
    QString out;
    // With a sink set from the start there are no lines here, and only the summary comes out.
    for (const ReportLine& line : lines)
        out += lineText(line) + QLatin1Char('\n');
    return out + summary() + QLatin1Char('\n');
}

QString subjectOf(const QString& text)
{
    // The text without markup, then its character references read, blanks and line breaks run
    // together, cut after 60 characters.
    constexpr qsizetype kLongest = 60;
    // A text of neither is read as it stands, uncopied.
    QString read;
    // The view borrows its characters, so the string it may be pointed at below is declared
    // outside the block and outlives the last loop.
    QStringView source(text);
    if (text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('&'))) {
        QString bare;
        bool inTag = false;
        for (QChar c : text) {
            if (inTag)
                inTag = c != QLatin1Char('>');
            else if (c == QLatin1Char('<'))
                inTag = true;
            else
                bare += c;
            // References take at most a few characters each.
            if (bare.size() > 16 * kLongest)
                break;
        }
        // Tags are dropped before references are read; the other way round, a "<" written as &lt;
        // would be taken for the start of a tag.
        read = withReferencesRead(bare);
        source = read;
    }
    QString plain;
    plain.reserve(kLongest + 1);
    bool blank = false;
    for (QChar c : source) {
        if (c.isSpace()) {
            // A blank is only remembered here and written before the next visible character, so
            // leading and trailing ones vanish and a run becomes one space.
            blank = !plain.isEmpty();
            continue;
        }
        if (blank)
            plain += QLatin1Char(' ');
        blank = false;
        plain += c;
        if (plain.size() > kLongest)
            break;
    }
    if (plain.size() > kLongest) {
        // Exactly 60 characters stay whole; a longer text keeps 57 and gains three dots. If the
        // 57th is the first half of a surrogate pair, it goes too, so that no half character is
        // left.
        qsizetype cut = kLongest - 3;
        if (plain[cut - 1].isHighSurrogate())
            --cut;
        plain = plain.left(cut) + QStringLiteral("...");
    }
    return plain;
}

} // namespace examora
