#pragma once

#include <QtGlobal>

class QWidget;

namespace examora
{

class Database;
struct Platform;

// Opens the question editor modally on the category named by the Counter setting and returns
// when it closes; with `shown`, on the question of that id where the category holds it.
void open_question_editor(Platform& platform, Database& store, QWidget* parent, qint64 shown = 0);

} // namespace examora
