#pragma once

#include <QByteArray>

namespace examora::test
{

// Turns an Active Server Page into plain VBScript for cscript, as ASP itself would run it:
// the text outside <% %> becomes Response.Write calls, <%= x %> becomes Response.Write of x,
// code blocks stay as they are, the <%@ %> directive and a leading UTF-8 byte-order mark go.
// A block ends at the first "%>", even inside a VBScript string, as it does under ASP.
// Works on bytes, so UTF-8 text passes through unchanged.
QByteArray aspToVbs(const QByteArray& page);

} // namespace examora::test
