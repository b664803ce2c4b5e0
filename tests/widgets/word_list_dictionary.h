#pragma once

#include "widgets/spelling_dictionary.h"

#include <QHash>
#include <QSet>

namespace examora::test
{

// A dictionary of a few words, with the suggestions a test wants for a misspelt one. It keeps
// the words it was asked about.
class WordListDictionary : public SpellingDictionary
{
public:
    explicit WordListDictionary(const QStringList& words,
                                QHash<QString, QStringList> suggestions = {})
        : words_(words.begin(), words.end()), suggestions_(std::move(suggestions))
    {
    }
    bool isCorrect(const QString& word) override
    {
        asked << word;
        return words_.contains(word);
    }
    QStringList suggestions(const QString& word) override { return suggestions_.value(word); }
    void accept(const QString& word) override { words_.insert(word); }

    QStringList asked;

private:
    QSet<QString> words_;
    QHash<QString, QStringList> suggestions_;
};

} // namespace examora::test
