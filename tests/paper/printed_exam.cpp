/*
 * Turns the text of a paper exam's pages back into versions, questions and responses by matching
 * line after line against a few patterns. Response and answer lines go to the last question seen,
 * so the result rests on pages and lines arriving in printed order.
 */
#include "printed_exam.h"

#include "pdf_reading.h"

#include <QRegularExpression>

namespace examora::test
{

std::vector<PrintedVersion> readPrintedVersions(const QString& pdf, int first, int last)
{
    static const QRegularExpression head(QStringLiteral("Version ([A-Z])\\s*$"));
    static const QRegularExpression question(QStringLiteral("^(Q\\d{3,}) asks"));
    static const QRegularExpression response(QStringLiteral("^\\(([A-E])\\)\\s+(.*)$"));
    static const QRegularExpression correct(QStringLiteral("^Correct Answer:\\s*(.*)$"));
    static const QRegularExpression foot(QStringLiteral("^page \\d+ of \\d+$"));
    std::vector<PrintedVersion> versions;
    for (const QString& page : pdfPages(pdf, first, last)) {
        const QStringList lines = page.split(QLatin1Char('\n'));
        const auto m = head.match(lines.value(0));
        if (!m.hasMatch())
            continue;
        const QChar letter = m.captured(1)[0];
        // A new entry starts when the letter changes: pages headed A, A, B give two entries with 2
        // and 1 pages.
        if (versions.empty() || versions.back().letter != letter)
            versions.push_back({letter, {}, 0, {}});
        PrintedVersion& v = versions.back();
        ++v.pages;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            if (foot.match(line).hasMatch()) {
                v.pageCaptions << line;
                continue;
            }
            // Lines that fit no pattern are dropped, so of a wrapped response just the first line
            // is kept. Responses ahead of the first question, as when `first` falls inside a
            // version, have no owner and are dropped too.
            if (const auto q = question.match(line); q.hasMatch()) {
                v.questions.push_back({q.captured(1), {}, {}});
            } else if (const auto r = response.match(line); r.hasMatch() && !v.questions.empty()) {
                v.questions.back().responses[r.captured(1)[0]] = r.captured(2).trimmed();
            } else if (const auto c = correct.match(line); c.hasMatch() && !v.questions.empty()) {
                v.questions.back().correct = c.captured(1).trimmed();
            }
        }
    }
    return versions;
}

} // namespace examora::test
