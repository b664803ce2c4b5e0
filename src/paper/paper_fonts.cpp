#include "paper/paper_fonts.h"

#include <QStringList>

namespace examora
{

QFont paperFont(qreal points, bool bold, bool italic)
{
    static const QStringList families = {
        QStringLiteral("Noto Serif"),        QStringLiteral("Noto Serif Hebrew"),
        QStringLiteral("KacstNaskh"),        QStringLiteral("Noto Naskh Arabic"),
        QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Noto Serif CJK SC"),
        QStringLiteral("Noto Serif CJK TC"),
    };
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    // Glyph positions as the font designs them: the layout is measured in points on a PDF
    // page, never snapped to a screen's pixels.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace examora
