#pragma once

#include "platform/prompt.h"

class QWidget;

namespace examora
{

// Message boxes on QMessageBox, modal to the active window.
class DesktopPrompt : public Prompt
{
public:
    MessageAnswer show(const QString& text, const QString& caption, MessageIcon icon,
                       MessageButtons buttons) override;
};

} // namespace examora
