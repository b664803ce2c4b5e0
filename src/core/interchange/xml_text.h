#pragma once

#include <QString>
#include <QStringList>

class QXmlStreamWriter;

namespace examora
{

class WriteBuffer;

// A text without the characters XML 1.0 cannot carry (control characters other than tab and
// line breaks, unpaired surrogates, U+FFFE and U+FFFF), with a note when some were left out.
QString xmlSafe(const QString& text, QStringList& notes);

// Writes the text as character data. A carriage return goes as the reference &#13;, since a
// reader turns a literal one into a line feed.
void writeXmlText(QXmlStreamWriter& xml, const QString& text);
// <name>text</name>, the text written as writeXmlText does.
void writeXmlTextElement(QXmlStreamWriter& xml, const QString& name, const QString& text);

// Writes the text as Moodle's own writer does, in UTF-8: a text holding a character that XML
// would escape (& < > " ') as CDATA, a section split where the text holds "]]>", each carriage
// return as &#13; between sections (a literal one comes back as a line feed); any other text
// as it stands, but for its carriage returns, written as &#13; too. The text must be one that
// xmlSafe() has passed.
void appendCDataText(WriteBuffer& out, QStringView text);

// The name a question is given in a file that wants one: the start of its text, or "Question n".
QString questionName(const QString& text, int number);

} // namespace examora
