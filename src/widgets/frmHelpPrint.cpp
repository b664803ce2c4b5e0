/*
 * Supplies the message, help path and setting key of the default printer prompt, while HelpPrompt
 * builds the dialog, handles its buttons and stores the setting.
 */
#include "widgets/frmHelpPrint.h"

namespace examora
{

FrmHelpPrint::FrmHelpPrint(Platform& platform, QWidget* parent)
    : HelpPrompt(platform,
                 QStringLiteral("The Examora print utility uses the printer designated as the "
                                "'default' printer by Windows.  For more information click "
                                "'Help' below."),
                 QStringLiteral("/help/print.htm"), QStringLiteral("Print"), parent)
{
    setObjectName("frmHelpPrint");
}

} // namespace examora
