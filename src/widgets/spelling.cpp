#include "widgets/spelling.h"

#include "widgets/hunspell_dictionary.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>

namespace examora
{

Spelling::Spelling(std::unique_ptr<SpellingDictionary> dictionary, CustomWords customWords,
                   QObject* parent)
    : QObject(parent), dictionary_(std::move(dictionary)), customWords_(std::move(customWords))
{
    for (const QString& word : customWords_.load()) {
        added_.insert(word);
        if (dictionary_)
            dictionary_->accept(word);
    }
}

Spelling::~Spelling() = default;

Spelling* Spelling::shared()
{
    static QPointer<Spelling> instance;
    if (!instance) {
        std::unique_ptr<SpellingDictionary> dictionary;
        if (const auto files = chooseDictionary(QLocale::system().name(), dictionaryFolders()))
            dictionary = HunspellDictionary::open(*files);
        instance = new Spelling(std::move(dictionary), CustomWords(CustomWords::defaultPath()),
                                QCoreApplication::instance());
    }
    return instance;
}

bool Spelling::isMisspelt(const QString& word)
{
    return dictionary_ && !added_.contains(word) && !dictionary_->isCorrect(word);
}

QStringList Spelling::suggestions(const QString& word)
{
    return dictionary_ ? dictionary_->suggestions(word) : QStringList();
}

bool Spelling::addWord(const QString& word)
{
    const QString clean = word.trimmed();
    if (clean.isEmpty() || clean.contains(QLatin1Char('\n')) || added_.contains(clean))
        return true;
    added_.insert(clean);
    if (dictionary_)
        dictionary_->accept(clean);
    const bool kept = customWords_.append(clean);
    if (!kept)
        qWarning("The word list %s cannot be written; \"%s\" is accepted until the program ends.",
                 qPrintable(customWords_.path()), qPrintable(clean));
    emit wordAdded(clean);
    return kept;
}

} // namespace examora
