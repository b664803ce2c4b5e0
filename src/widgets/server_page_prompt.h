#pragma once

#include <functional>

class QWidget;

namespace examora
{

struct Platform;

// The closing step that create_asp is given on the desktop: the server help prompt, shown
// modally over `parent`.
std::function<void()> serverPagePrompt(Platform& platform, QWidget* parent);

} // namespace examora
