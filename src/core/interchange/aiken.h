#pragma once

#include "core/interchange/read_file.h"

#include <QString>

namespace examora
{

// Aiken, the plain format of Multiple Choice questions (read only): each question a block of
// lines ended by a blank line, every line trimmed. The reader works from this table; the help
// page "interchange.htm" shows it.
enum class AikenLine {
    Text,   // the question: the block's first line (further lines before the first option join
            // it, each on a line of its own)
    Option, // "A. text" or "A) text": responses A to E in order, the letters following on
    Answer, // "ANSWER: B": the correct response; the block's last line
};
struct AikenMark {
    AikenLine line;
    const char* pattern; // a regular expression over the trimmed line
};
inline constexpr AikenMark kAikenMarks[] = {
    {AikenLine::Option, "^([A-Z])[.)][ \\t]+(.*)$"},
    {AikenLine::Answer, "^ANSWER:[ \\t]*([A-Za-z])$"},
};

// True when every question block of the text is plainly Aiken: one text line, two to five
// option lines from A on, and an ANSWER line naming one of them. A .txt file is read as Aiken
// then, else as GIFT.
bool isAikenText(const QString& text);

// The questions of an Aiken file. Throws 321 naming the line at fault when a block has no
// options, its options skip a letter or it does not end with its ANSWER line.
std::unique_ptr<PiecedFile> readAiken(const QString& text);

} // namespace examora
