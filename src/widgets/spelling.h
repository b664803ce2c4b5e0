#pragma once

#include "widgets/custom_words.h"
#include "widgets/spelling_dictionary.h"

#include <QObject>
#include <QSet>

#include <memory>

namespace examora
{

// Spell checking for the text boxes: a dictionary and the user's own words on top of it. One
// instance serves every box of the program, so a word added in one box is accepted in all.
class Spelling : public QObject
{
    Q_OBJECT
public:
    // Without a dictionary nothing is ever marked. The words in `customWords` are accepted from
    // the start.
    Spelling(std::unique_ptr<SpellingDictionary> dictionary, CustomWords customWords,
             QObject* parent = nullptr);
    ~Spelling() override;

    // The program's: the dictionary of the user's language (else American English) and the
    // user's word list. Made on first use; it lives as long as the application object.
    static Spelling* shared();

    bool hasDictionary() const { return dictionary_ != nullptr; }
    bool isMisspelt(const QString& word);
    QStringList suggestions(const QString& word);
    // Accepts the word in every box from now on and keeps it in the user's list. False when the
    // list could not be written: the word is then accepted until the program ends.
    bool addWord(const QString& word);

signals:
    void wordAdded(const QString& word);

private:
    std::unique_ptr<SpellingDictionary> dictionary_;
    CustomWords customWords_;
    QSet<QString> added_;
};

} // namespace examora
