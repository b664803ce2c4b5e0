#pragma once

#include "widgets/help_prompt.h"

namespace examora
{

// Shown after a server exam page is written: it needs a web server to run.
class FrmHelpServer : public HelpPrompt
{
    Q_OBJECT
public:
    FrmHelpServer(Platform& platform, QWidget* parent = nullptr);
};

} // namespace examora
