#include "core/web/reset_html.h"

namespace examora
{

const QString& ElementNames::choice(int response) const
{
    switch (response) {
    case 0:
        return aaa;
    case 1:
        return aab;
    case 2:
        return aac;
    case 3:
        return aad;
    default:
        return aae;
    }
}

void reset_html(ElementNames& names, int counter)
{
    // No upper limit: questions past 100 sharing the names of question 100 would be graded,
    // chosen and linked as one.
    if (counter < 1)
        return;
    const QString n = QString::number(counter);
    names.answer = QStringLiteral("answer") + n;
    names.aa = QStringLiteral("aa") + n;
    names.aaa = names.aa + QLatin1Char('a');
    names.aab = names.aa + QLatin1Char('b');
    names.aac = names.aa + QLatin1Char('c');
    names.aad = names.aa + QLatin1Char('d');
    names.aae = names.aa + QLatin1Char('e');
    names.missed = n + QStringLiteral(", ");
    names.q = QStringLiteral("q") + n;
    names.m = QStringLiteral("m") + n;
    names.hashM = QStringLiteral("#m") + n;
}

} // namespace examora
