#include "windows/questions/open_question_editor.h"

#include "windows/questions/frmQuestion.h"

namespace examora
{

void open_question_editor(Platform& platform, Database& store, QWidget* parent, qint64 shown)
{
    // Created for this opening and gone when it closes: nothing is kept between openings.
    FrmQuestion editor(platform, store, parent);
    editor.Form_Load(shown);
    editor.exec();
}

} // namespace examora
