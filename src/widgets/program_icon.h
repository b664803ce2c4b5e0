#pragma once

#include <QIcon>

namespace examora
{

// The program's icon at every size it is drawn in: the windows' icon and the About box's
// picture.
QIcon program_icon();

} // namespace examora
