#include "widgets/spelling.h"

#include "widgets/hunspell_dictionary.h"
#include "widgets/program_words.h"

#include <QCoreApplication>
#include <QLocale>

namespace examora
{

namespace
{

// The program's checker. It is never freed: freeing a dictionary of some 50,000 words takes
// longer than all the rest of the program's exit, and the system takes the memory back anyway.
Spelling* program = nullptr;

// The thread reading the dictionary is done before the application object goes.
void finishReading()
{
    program->hasDictionary();
}

Spelling::Loading ready(std::unique_ptr<SpellingDictionary> dictionary)
{
    std::promise<std::unique_ptr<SpellingDictionary>> promise;
    promise.set_value(std::move(dictionary));
    return promise.get_future();
}

} // namespace

Spelling::Spelling(std::unique_ptr<SpellingDictionary> dictionary, CustomWords customWords,
                   QObject* parent)
    : Spelling(ready(std::move(dictionary)), std::move(customWords), parent)
{
}

Spelling::Spelling(Loading loading, CustomWords customWords, QObject* parent)
    : QObject(parent), loading_(std::move(loading)), customWords_(std::move(customWords))
{
    const QStringList words = customWords_.load();
    added_ = QSet<QString>(words.begin(), words.end());
}

// A dictionary still being read is waited for (by its future's destructor) before it goes.
Spelling::~Spelling() = default;

Spelling* Spelling::shared()
{
    if (!program) {
        const QString locale = QLocale::system().name();
        const QStringList folders = dictionaryFolders();
        Loading loading = std::async(std::launch::async, [locale, folders] {
            std::unique_ptr<SpellingDictionary> dictionary;
            if (const auto files = chooseDictionary(locale, folders))
                dictionary = HunspellDictionary::open(*files);
            return dictionary;
        });
        program = new Spelling(std::move(loading), CustomWords(CustomWords::defaultPath()));
        program->acceptWords(programWords());
        qAddPostRoutine(finishReading);
    }
    return program;
}

SpellingDictionary* Spelling::dictionary()
{
    if (loading_.valid()) {
        dictionary_ = loading_.get();
        if (dictionary_)
            for (const QString& word : std::as_const(added_))
                dictionary_->accept(word);
    }
    return dictionary_.get();
}

bool Spelling::isMisspelt(const QString& word)
{
    SpellingDictionary* words = dictionary();
    return words && !added_.contains(word) && !words->isCorrect(word);
}

QStringList Spelling::suggestions(const QString& word)
{
    SpellingDictionary* words = dictionary();
    return words ? words->suggestions(word) : QStringList();
}

void Spelling::acceptWords(const QStringList& words)
{
    // Handed to the dictionary with the user's words once it is read; addWord then finds them
    // accepted already and writes nothing.
    for (const QString& word : words) {
        added_.insert(word);
        if (!loading_.valid() && dictionary_)
            dictionary_->accept(word);
    }
}

bool Spelling::addWord(const QString& word)
{
    const QString clean = word.trimmed();
    if (clean.isEmpty() || clean.contains(QLatin1Char('\n')) || added_.contains(clean))
        return true;
    added_.insert(clean);
    if (SpellingDictionary* words = dictionary())
        words->accept(clean);
    const bool kept = customWords_.append(clean);
    if (!kept)
        qWarning("The word list %s cannot be written; \"%s\" is accepted until the program ends.",
                 qPrintable(customWords_.path()), qPrintable(clean));
    emit wordAdded(clean);
    return kept;
}

} // namespace examora
