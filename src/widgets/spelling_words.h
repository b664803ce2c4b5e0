#pragma once

#include <QList>
#include <QStringView>

#include <optional>

namespace examora
{

// A word of a text to check: where it starts and how many UTF-16 units it takes.
struct WordSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype end() const { return start + length; }
    friend bool operator==(const WordSpan&, const WordSpan&) = default;
};

// The words of `text` that are worth checking, by the Unicode word boundaries (so "isn't" is one
// word and "well-known" two). Words holding a digit ("2nd", "A4") and scripts written without
// spaces are left out.
QList<WordSpan> wordsToCheck(QStringView text);

// The word to check at `position` (inside it or just after its last character), if any.
std::optional<WordSpan> wordAt(QStringView text, qsizetype position);

} // namespace examora
