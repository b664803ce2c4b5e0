#include "core/interchange/xml_text.h"

#include "core/interchange/interchange_report.h"

#include <QXmlStreamWriter>

#include <algorithm>

namespace examora
{

namespace
{

bool allowedInXml(char16_t u)
{
    return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) ||
           (u > 0xDFFF && u < 0xFFFE);
}

} // namespace

QString xmlSafe(const QString& text, QStringList& notes)
{
    // Most texts hold nothing to leave out: they are returned as they are, uncopied.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return allowedInXml(c.unicode()); }))
        return text;
    QString safe;
    bool dropped = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            safe += c;
            safe += text[++i];
            continue;
        }
        if (allowedInXml(c.unicode()))
            safe += c;
        else
            dropped = true;
    }
    const QString note =
        QStringLiteral("its control characters, which the file format cannot hold, are left out");
    if (dropped && !notes.contains(note))
        notes << note;
    return dropped ? safe : text;
}

void writeXmlText(QXmlStreamWriter& xml, const QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return xml.writeCharacters(text);
    qsizetype start = 0;
    for (;;) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), start);
        xml.writeCharacters(text.mid(start, cr < 0 ? -1 : cr - start));
        if (cr < 0)
            return;
        xml.writeEntityReference(QStringLiteral("#13"));
        start = cr + 1;
    }
}

void writeXmlTextElement(QXmlStreamWriter& xml, const QString& name, const QString& text)
{
    xml.writeStartElement(name);
    writeXmlText(xml, text);
    xml.writeEndElement();
}

void writeCDataText(QXmlStreamWriter& xml, const QString& text)
{
    const bool escaped = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char('&') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
               c == QLatin1Char('"') || c == QLatin1Char('\'');
    });
    if (!escaped)
        return writeXmlText(xml, text);
    qsizetype start = 0;
    for (;;) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), start);
        const QStringView section =
            QStringView(text).sliced(start, (cr < 0 ? text.size() : cr) - start);
        // Qt splits a section at "]]>" itself.
        if (!section.isEmpty())
            xml.writeCDATA(section.toString());
        if (cr < 0)
            return;
        xml.writeEntityReference(QStringLiteral("#13"));
        start = cr + 1;
    }
}

void writeCDataTextElement(QXmlStreamWriter& xml, const QString& name, const QString& text)
{
    xml.writeStartElement(name);
    writeCDataText(xml, text);
    xml.writeEndElement();
}

QString questionName(const QString& text, int number)
{
    const QString subject = subjectOf(text);
    return subject.isEmpty() ? QStringLiteral("Question %1").arg(number) : subject;
}

} // namespace examora
