/*
 * Finds an installed dictionary for a locale and wraps it so that callers deal in QString only.
 * chooseDictionary picks a readable pair of files and open turns it into an object or null. After
 * that, each word passes through encoded before Hunspell sees it, and suggestions are decoded on
 * the way back. The mutex covers making and freeing only; the word methods take no lock, although
 * they share the encoder's and decoder's state.
 */
#include "widgets/hunspell_dictionary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <hunspell.hxx>

#include <mutex>

namespace examora
{

namespace
{

// Hunspell shares a table among its objects, made by the first and freed by the last without a
// lock, so no two are made or freed at once (the program's own is made on a thread of its own).
std::mutex& lifetimes()
{
    static std::mutex lock;
    return lock;
}

// Hunspell names a few encodings in its own way.
QByteArray codecName(const std::string& set)
{
    QByteArray name = QByteArray::fromStdString(set).trimmed();
    // The prefix is 12 characters long, so "microsoft-cp1251" becomes "windows-1251".
    if (name.startsWith("microsoft-cp"))
        name = "windows-" + name.mid(12);
    return name.isEmpty() ? QByteArrayLiteral("ISO-8859-1") : name;
}

std::optional<DictionaryFiles> filesIn(const QStringList& folders, const QString& name)
{
    for (const QString& folder : folders) {
        const QDir dir(folder);
        DictionaryFiles files{dir.filePath(name + ".aff"), dir.filePath(name + ".dic")};
        // Both files must be readable in the same folder; a lone .aff is passed over and the
        // search goes on.
        if (QFileInfo(files.affix).isReadable() && QFileInfo(files.words).isReadable())
            return files;
    }
    return std::nullopt;
}

} // namespace

QStringList dictionaryFolders()
{
    QStringList folders =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("hunspell"),
                                  QStandardPaths::LocateDirectory);
    if (!folders.contains(QStringLiteral("/usr/share/hunspell")))
        folders << QStringLiteral("/usr/share/hunspell");
    return folders;
}

std::optional<DictionaryFiles> chooseDictionary(const QString& localeName,
                                                const QStringList& folders)
{
    if (auto exact = filesIn(folders, localeName))
        return exact;
    // "de_AT" gives "de". If only de_CH and de_DE are installed in a folder, de_CH is tried first
    // because the entries are sorted by name. The "C" locale names no language and goes straight
    // to en_US.
    const QString language = localeName.section(QLatin1Char('_'), 0, 0);
    if (!language.isEmpty() && language != QLatin1String("C")) {
        for (const QString& folder : folders) {
            const QStringList affixes = QDir(folder).entryList(
                {language + QStringLiteral("_*.aff")}, QDir::Files, QDir::Name);
            for (const QString& affix : affixes)
                if (auto files = filesIn({folder}, QFileInfo(affix).completeBaseName()))
                    return files;
        }
    }
    return filesIn(folders, QStringLiteral("en_US"));
}

std::unique_ptr<HunspellDictionary> HunspellDictionary::open(const DictionaryFiles& files)
{
    if (!QFileInfo(files.affix).isReadable() || !QFileInfo(files.words).isReadable())
        return nullptr;
    // Declared before the Hunspell object, so it is destroyed after it and the early return below
    // still frees that object under the lock.
    const std::lock_guard made(lifetimes());
    auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(files.affix).constData(),
                                               QFile::encodeName(files.words).constData());
    const QByteArray encoding = codecName(hunspell->get_dict_encoding());
    if (!QStringEncoder(encoding.constData()).isValid())
        return nullptr; // freed under the lock still held
    return std::unique_ptr<HunspellDictionary>(
        new HunspellDictionary(std::move(hunspell), encoding));
}

HunspellDictionary::HunspellDictionary(std::unique_ptr<Hunspell> hunspell,
                                       const QByteArray& encoding)
    : hunspell_(std::move(hunspell)), encoder_(encoding.constData()), decoder_(encoding.constData())
{
}

HunspellDictionary::~HunspellDictionary()
{
    // The reset is explicit because members are destroyed after this body, when the lock would
    // already have been released.
    const std::lock_guard freed(lifetimes());
    hunspell_.reset();
}

std::optional<std::string> HunspellDictionary::encoded(const QString& word)
{
    // The reset clears an error left by an earlier word. The conversion itself happens when the
    // result is assigned to the byte array, so hasError has to be asked after that.
    encoder_.resetState();
    QByteArray bytes = encoder_.encode(word);
    if (encoder_.hasError())
        return std::nullopt;
    return bytes.toStdString();
}

bool HunspellDictionary::isCorrect(const QString& word)
{
    const auto bytes = encoded(word);
    // A word the dictionary cannot even write down is none of its business.
    return !bytes || hunspell_->spell(*bytes);
}

QStringList HunspellDictionary::suggestions(const QString& word)
{
    const auto bytes = encoded(word);
    if (!bytes)
        return {};
    QStringList out;
    for (const std::string& suggestion : hunspell_->suggest(*bytes)) {
        decoder_.resetState();
        out << decoder_.decode(QByteArrayView(suggestion.data(), qsizetype(suggestion.size())));
    }
    return out;
}

void HunspellDictionary::accept(const QString& word)
{
    // A word that cannot be encoded is skipped, and isCorrect passes such a word anyway.
    if (const auto bytes = encoded(word))
        hunspell_->add(*bytes);
}

} // namespace examora
