#pragma once

#include "widgets/help_prompt.h"

namespace examora
{

// Shown before printing: the print utility uses the default printer.
class FrmHelpPrint : public HelpPrompt
{
    Q_OBJECT
public:
    FrmHelpPrint(Platform& platform, QWidget* parent = nullptr);
};

} // namespace examora
