/*
 * Small text rules for questions that need no store: flattening line breaks, parsing a category
 * key and laying out the count message.
 */
#include "core/store/question_rules.h"

namespace examora
{

QString withoutLineBreaks(const QString& text)
{
    QString cleaned = text;
    cleaned.replace(QLatin1Char('\n'), QLatin1Char(' '));
    cleaned.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return cleaned;
}

QVariant categoryKeyOf(const QString& counter)
{
    bool ok = false;
    // Blanks around the number are accepted: " 12 " gives 12, while "12a", an empty text or a
    // number beyond int gives a null value.
    const int key = counter.trimmed().toInt(&ok);
    return ok ? QVariant(key) : QVariant();
}

QString selectedCountMessage(int inCategory, int inAll)
{
    const QString indent(12, QLatin1Char(' '));
    return QStringLiteral("Here is a count of the number of questions selected.") +
           QLatin1Char('\r') + QLatin1Char('\r') + indent + QString::number(inCategory) +
           QStringLiteral("   This Category") + QLatin1Char('\r') + indent +
           QString::number(inAll) + QStringLiteral("   All Categories");
}

} // namespace examora
