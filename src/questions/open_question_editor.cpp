#include "questions/open_question_editor.h"

namespace examora
{

void open_question_editor(Platform&, Database&, QWidget*)
{
    // The question editor comes with its own window; until then the command opens nothing.
}

} // namespace examora
