#pragma once

#include "widgets/spelling_dictionary.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>
#include <optional>

class Hunspell;

namespace examora
{

// The two files of a Hunspell dictionary.
struct DictionaryFiles {
    QString affix; // .aff
    QString words; // .dic
};

// The folders that hold the system's Hunspell dictionaries.
QStringList dictionaryFolders();

// The dictionary for a locale named language_COUNTRY ("de_AT"): that one, else any of the same
// language, else American English; none when not even that is installed.
std::optional<DictionaryFiles> chooseDictionary(const QString& localeName,
                                                const QStringList& folders);

// A Hunspell dictionary. Hunspell takes and gives text in the dictionary's own encoding (the
// SET line of its .aff file), so words are converted on the way in and out.
class HunspellDictionary : public SpellingDictionary
{
public:
    // Null when the files cannot be read or their encoding is unknown.
    static std::unique_ptr<HunspellDictionary> open(const DictionaryFiles& files);
    ~HunspellDictionary() override;

    bool isCorrect(const QString& word) override;
    QStringList suggestions(const QString& word) override;
    void accept(const QString& word) override;

private:
    explicit HunspellDictionary(std::unique_ptr<Hunspell> hunspell, const QByteArray& encoding);
    // Empty when the word has a character the dictionary's encoding cannot hold.
    std::optional<std::string> encoded(const QString& word);

    std::unique_ptr<Hunspell> hunspell_;
    QStringEncoder encoder_;
    QStringDecoder decoder_;
};

} // namespace examora
