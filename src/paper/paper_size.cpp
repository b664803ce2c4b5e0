/*
 * Turns a paper size into Qt's page size, its dimensions in points and its name, reads a name
 * back, and picks the size to offer first. defaultPaper compares the printer's paper with the
 * figures pointsOf gives before it falls back on the locale's territory.
 */
#include "paper/paper_size.h"

#include <cmath>

namespace examora
{

// Whatever is not A4 becomes Letter, here and in paperName, so a third PaperSize value would need
// its own case in both.
QPageSize pageSizeOf(PaperSize paper)
{
    return QPageSize(paper == PaperSize::A4 ? QPageSize::A4 : QPageSize::Letter);
}

QSizeF pointsOf(PaperSize paper)
{
    return pageSizeOf(paper).size(QPageSize::Point);
}

QString paperName(PaperSize paper)
{
    return paper == PaperSize::A4 ? QStringLiteral("A4") : QStringLiteral("Letter");
}

std::optional<PaperSize> paperNamed(const QString& name)
{
    if (name.compare(QStringLiteral("a4"), Qt::CaseInsensitive) == 0)
        return PaperSize::A4;
    if (name.compare(QStringLiteral("letter"), Qt::CaseInsensitive) == 0)
        return PaperSize::Letter;
    return std::nullopt;
}

PaperSize defaultPaper(const std::optional<QSizeF>& printerPaperPoints, const QLocale& locale)
{
    if (printerPaperPoints) {
        for (const PaperSize paper : {PaperSize::A4, PaperSize::Letter}) {
            // A4 is 595 by 842 points and Letter 612 by 792, so a tolerance under 4 absorbs
            // rounding yet cannot match both. A reported 842 by 595 is transposed and found to be
            // A4.
            const QSizeF size = pointsOf(paper);
            // Either way round: a printer may report its paper in landscape.
            for (const QSizeF printer : {*printerPaperPoints, printerPaperPoints->transposed()})
                if (std::abs(printer.width() - size.width()) < 4 &&
                    std::abs(printer.height() - size.height()) < 4)
                    return paper;
        }
    }
    // The countries whose schools use Letter paper.
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Philippines:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::PuertoRico:
    case QLocale::Guatemala:
    case QLocale::CostaRica:
    case QLocale::Panama:
    case QLocale::ElSalvador:
    case QLocale::Nicaragua:
    case QLocale::DominicanRepublic:
        return PaperSize::Letter;
    default:
        return PaperSize::A4;
    }
}

} // namespace examora
