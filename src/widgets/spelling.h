#pragma once

#include "widgets/custom_words.h"
#include "widgets/spelling_dictionary.h"

#include <QObject>
#include <QSet>

#include <future>
#include <memory>

namespace examora
{

// Spell checking for the text boxes: a dictionary and the user's own words on top of it. One
// instance serves every box of the program, so a word added in one box is accepted in all.
class Spelling : public QObject
{
    Q_OBJECT
public:
    using Loading = std::future<std::unique_ptr<SpellingDictionary>>;

    // Without a dictionary nothing is ever marked. The words in `customWords` are accepted from
    // the start.
    Spelling(std::unique_ptr<SpellingDictionary> dictionary, CustomWords customWords,
             QObject* parent = nullptr);
    // A dictionary still being read on another thread: the first question waits for it. Once
    // handed over it is used on this object's thread only.
    Spelling(Loading loading, CustomWords customWords, QObject* parent = nullptr);
    ~Spelling() override;

    // The program's: the dictionary of the user's language (else American English), the
    // program's own words (programWords) and the user's word list. Made on first use, when the
    // first text box is, with its dictionary read meanwhile on a thread of its own, so that the
    // program's start-up does not wait for it; it lasts until the program ends.
    static Spelling* shared();

    bool hasDictionary() { return dictionary() != nullptr; }
    bool isMisspelt(const QString& word);
    QStringList suggestions(const QString& word);
    // Accepts the word in every box from now on and keeps it in the user's list. False when the
    // list could not be written: the word is then accepted until the program ends.
    bool addWord(const QString& word);
    // Accepts words the program itself knows (its name, its captions' words) without putting
    // them in the user's list.
    void acceptWords(const QStringList& words);

signals:
    void wordAdded(const QString& word);

private:
    SpellingDictionary* dictionary();

    Loading loading_;
    std::unique_ptr<SpellingDictionary> dictionary_;
    CustomWords customWords_;
    QSet<QString> added_;
};

} // namespace examora
