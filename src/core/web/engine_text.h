#pragma once

#include <QByteArray>
#include <QString>

namespace examora
{

// The engine source file (UTF-8) as it is stored in `script`: every line ending in CR LF, like
// the rest of a generated page, and without a line break after its last line, since the page
// writer adds one.
QString engineTextFromSource(const QByteArray& source);

// The engine this program ships (engine.vbs, built into the program), as stored in `script`.
QString currentEngineText();

// A text file built into the program (the style and script of a page, the PHP engine) as
// engineTextFromSource gives it. Throws the program's error 75 when the program lacks it.
QString builtInText(const QString& name);

} // namespace examora
