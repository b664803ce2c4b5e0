#pragma once

class QWidget;

namespace examora
{

class Database;
struct Platform;

// Opens the question editor modally on the category named by the Counter setting and returns
// when it closes.
void open_question_editor(Platform& platform, Database& store, QWidget* parent);

} // namespace examora
