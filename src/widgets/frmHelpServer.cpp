/*
 * Supplies the message, help path and setting key of the web server prompt to HelpPrompt, which
 * does the rest. The key "Server" differs from the print prompt's "Print", so switching off one
 * leaves the other's setting alone.
 */
#include "widgets/frmHelpServer.h"

namespace examora
{

FrmHelpServer::FrmHelpServer(Platform& platform, QWidget* parent)
    : HelpPrompt(platform,
                 QStringLiteral("The Examlet exam you just created is an Active Server Page "
                                "document.  It must be loaded on a webserver such as Microsoft "
                                "Internet Information Server or Microsoft Personal WebServer in "
                                "order to execute correctly.  Press 'Help' below for more "
                                "information on configuring a webserver."),
                 QStringLiteral("/help/server.htm"), QStringLiteral("Server"), parent)
{
    setObjectName("frmHelpServer");
}

} // namespace examora
