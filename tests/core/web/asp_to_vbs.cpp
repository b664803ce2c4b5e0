/*
 * Turns an ASP page into plain VBScript by walking it from one <% to the next. Text between blocks
 * becomes Response.Write calls through literalText, code blocks are copied, and <%= blocks become
 * writes of their expression.
 */
#include "asp_to_vbs.h"

namespace examora::test
{

namespace
{

// Response.Write calls for a run of literal text, one per line of it.
QByteArray literalText(const QByteArray& text)
{
    QByteArray out;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        QByteArray line = end < 0 ? text.mid(start) : text.mid(start, end - start);
        QByteArray ending;
        // A string literal can't span lines in VBScript, so the line end is joined on as a
        // constant, and CR LF and LF are kept apart.
        if (end >= 0) {
            ending = " & vbLf";
            if (line.endsWith('\r')) {
                line.chop(1);
                ending = " & vbCrLf";
            }
        }
        // A quote inside a VBScript string is written twice.
        line.replace('"', "\"\"");
        out += "Response.Write \"" + line + "\"" + ending + "\r\n";
        start = end < 0 ? text.size() : end + 1;
    }
    return out;
}

} // namespace

QByteArray aspToVbs(const QByteArray& page)
{
    // A UTF-8 byte order mark would otherwise be written out as page text.
    QByteArray text = page;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);

    QByteArray out;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf("<%", pos);
        if (open < 0) {
            out += literalText(text.mid(pos));
            break;
        }
        out += literalText(text.mid(pos, open - pos));
        const qsizetype close = text.indexOf("%>", open + 2);
        // A block that is never closed runs to the end of the page.
        const qsizetype end = close < 0 ? text.size() : close;
        const QByteArray block = text.mid(open + 2, end - open - 2);
        if (block.startsWith('@')) {
            // the directive: nothing to run
        } else if (block.startsWith('=')) {
            // Joining to "" makes a Null value write as empty text, and the parentheses keep the
            // expression together.
            out += "Response.Write \"\" & (" + block.mid(1).trimmed() + ")\r\n";
        } else {
            out += block + "\r\n";
        }
        pos = close < 0 ? text.size() : close + 2;
    }
    return out;
}

} // namespace examora::test
