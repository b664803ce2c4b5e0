/*
 * Tells whether a page has a doubtful digit or answer bubble, and names a page by its file's name
 * and page number.
 */
#include "scan/page_read.h"

#include <QFileInfo>
#include <algorithm>

namespace examora
{

bool PageRead::doubtful() const
{
    const auto doubt = [](const BubbleRead& b) { return b.mark == BubbleMark::Doubtful; };
    return std::any_of(digits.begin(), digits.end(), doubt) ||
           std::any_of(answers.begin(), answers.end(), doubt);
}

QString originOf(const QString& file, int page)
{
    return QStringLiteral("%1, page %2").arg(QFileInfo(file).fileName()).arg(page);
}

} // namespace examora
