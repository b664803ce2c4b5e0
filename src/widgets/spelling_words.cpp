/*
 * Splits text at Unicode word boundaries and keeps the spans that are worth a dictionary lookup.
 * Offsets are relative to the text passed in, so a caller that passes one paragraph must add its
 * position.
 */
#include "widgets/spelling_words.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace examora
{

namespace
{

bool worthChecking(QStringView word)
{
    return std::none_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); }) &&
           std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
}

} // namespace

QList<WordSpan> wordsToCheck(QStringView text)
{
    QList<WordSpan> words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text.data(), int(text.size()));
    qsizetype start = 0;
    // Spaces and punctuation also lie between boundaries; a span counts as a word only if an item
    // starts at its first boundary and ends at its second.
    bool startsItem = finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem);
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        const auto reasons = finder.boundaryReasons();
        if (startsItem && (reasons & QTextBoundaryFinder::EndOfItem) &&
            worthChecking(text.sliced(start, end - start)))
            words.append({start, end - start});
        start = end;
        startsItem = reasons.testFlag(QTextBoundaryFinder::StartOfItem);
    }
    return words;
}

std::optional<WordSpan> wordAt(QStringView text, qsizetype position)
{
    // The end is included: in "well-known", position 4 finds "well" and 5 finds "known".
    for (const WordSpan& word : wordsToCheck(text))
        if (word.start <= position && position <= word.end())
            return word;
    return std::nullopt;
}

} // namespace examora
