#include "core/interchange/xml_text.h"

#include "core/interchange/interchange_report.h"
#include "core/interchange/write_buffer.h"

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

void appendCDataText(WriteBuffer& out, QStringView text)
{
    bool escaped = false;
    bool returns = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u > u'>')
            continue;
        escaped = escaped || u == u'&' || u == u'<' || u == u'>' || u == u'"' || u == u'\'';
        returns = returns || u == u'\r';
    }
    if (!escaped && !returns)
        return out.appendUtf8(text);
    qsizetype start = 0;
    for (;;) {
        const qsizetype cr = returns ? text.indexOf(u'\r', start) : -1;
        const QStringView section = text.sliced(start, (cr < 0 ? text.size() : cr) - start);
        if (!escaped) {
            out.appendUtf8(section);
        } else if (!section.isEmpty()) {
            // A "]]>" inside would end the section: it is split between two.
            out.append("<![CDATA[");
            qsizetype from = 0;
            for (qsizetype end; (end = section.indexOf(u"]]>", from)) >= 0; from = end + 3) {
                out.appendUtf8(section.sliced(from, end - from));
                out.append("]]]]><![CDATA[>");
            }
            out.appendUtf8(section.sliced(from));
            out.append("]]>");
        }
        if (cr < 0)
            return;
        out.append("&#13;");
        start = cr + 1;
    }
}

QString questionName(const QString& text, int number)
{
    const QString subject = subjectOf(text);
    return subject.isEmpty() ? QStringLiteral("Question %1").arg(number) : subject;
}

} // namespace examora
