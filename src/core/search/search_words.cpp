#include "core/search/search_words.h"

#include "core/error.h"
#include "core/search/search_index.h"
#include "core/store/database.h"

#include <sqlite3.h>

#include <iterator>

namespace examora
{

namespace
{

// FTS5's own entry points, asked of the connection as its documentation says.
fts5_api* fts5Of(Database& store)
{
    fts5_api* api = nullptr;
    auto statement = store.prepare(QStringLiteral("SELECT fts5(?1)"));
    sqlite3_bind_pointer(statement.raw(), 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
    statement.step();
    if (!api)
        throw Error(ErrorNumber::Reserved, QStringLiteral("The full-text search of SQLite is "
                                                          "not available."));
    return api;
}

// One tokenizer of the index's kind, freed when it goes.
class Tokenizer
{
public:
    explicit Tokenizer(Database& store)
    {
        fts5_api* api = fts5Of(store);
        void* context = nullptr;
        if (api->xFindTokenizer(api, kSearchTokenizer, &context, &methods_) != SQLITE_OK ||
            methods_.xCreate(context, const_cast<const char**>(kSearchTokenizerArguments),
                             int(std::size(kSearchTokenizerArguments)), &tokenizer_) != SQLITE_OK)
            throw Error(ErrorNumber::Reserved,
                        QStringLiteral("The tokenizer of the search index is not available."));
    }
    ~Tokenizer()
    {
        if (tokenizer_)
            methods_.xDelete(tokenizer_);
    }
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

    QStringList words(const QString& typed)
    {
        const QByteArray utf8 = typed.toUtf8();
        QStringList found;
        const auto take = [](void* into, int flags, const char* token, int length, int, int) {
            // A colocated token is another form of the one before: one word still.
            if ((flags & FTS5_TOKEN_COLOCATED) == 0 && length > 0) {
                auto& list = *static_cast<QStringList*>(into);
                const QString word = QString::fromUtf8(token, length);
                if (!list.contains(word))
                    list << word;
            }
            return SQLITE_OK;
        };
        if (methods_.xTokenize(tokenizer_, &found, FTS5_TOKENIZE_QUERY, utf8.constData(),
                               int(utf8.size()), take) != SQLITE_OK)
            throw Error(ErrorNumber::Reserved,
                        QStringLiteral("The words to find could not be read."));
        return found;
    }

private:
    fts5_tokenizer methods_{};
    Fts5Tokenizer* tokenizer_ = nullptr;
};

} // namespace

QStringList searchWords(Database& store, const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return {};
    return Tokenizer(store).words(typed);
}

QString matchExpression(const QStringList& words)
{
    QStringList parts;
    for (const QString& word : words) {
        QString quoted = word;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        parts << QLatin1Char('"') + quoted + QStringLiteral("\"*");
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace examora
