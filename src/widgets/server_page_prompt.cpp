/*
 * Wraps the modal server help prompt in a callable; the platform, held by reference, must outlive
 * it.
 */
#include "widgets/server_page_prompt.h"

#include "widgets/frmHelpServer.h"

namespace examora
{

std::function<void()> serverPagePrompt(Platform& platform, QWidget* parent)
{
    return [&platform, parent] {
        FrmHelpServer prompt(platform, parent);
        prompt.exec();
    };
}

} // namespace examora
