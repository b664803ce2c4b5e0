#pragma once

#include <QString>
#include <QStringList>

namespace examora
{

// What the text boxes need of a dictionary: whether a word is spelt right, what it might have
// been meant to be, and taking a word the user accepts.
class SpellingDictionary
{
public:
    virtual ~SpellingDictionary() = default;
    virtual bool isCorrect(const QString& word) = 0;
    // The likeliest spellings first.
    virtual QStringList suggestions(const QString& word) = 0;
    // From now on the word counts as correct (for this run; keeping it is the caller's job).
    virtual void accept(const QString& word) = 0;
};

} // namespace examora
