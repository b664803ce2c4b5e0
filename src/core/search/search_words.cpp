/*
 * Splits text with SQLite's own FTS5 tokenizer, called directly through its C interface, so that
 * typed words and question texts are cut and folded alike. The constructor finds and creates the
 * tokenizer, and words and marks both run it through Methods::tokens. Typed words become a query
 * in matchExpression, and the same words are later compared with the tokens of a found text to
 * place the marks. Offsets come back in UTF-8 bytes, and marks turns them into QString positions.
 */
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
    // The address of api is bound as a typed pointer, and fts5() writes through it during the
    // step; SQLite hands the pointer over only when the type string matches.
    sqlite3_bind_pointer(statement.raw(), 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
    statement.step();
    if (!api)
        throw Error(ErrorNumber::Reserved, QStringLiteral("The full-text search of SQLite is "
                                                          "not available."));
    return api;
}

// The tokens of a text as the tokenizer reports them: the token and where it stands in the
// UTF-8 text.
struct Token {
    QByteArray text;
    int start = 0;
    int end = 0;
};

} // namespace

// One tokenizer of the index's kind, freed when it goes.
struct SearchTokenizer::Methods {
    fts5_tokenizer methods{};
    Fts5Tokenizer* tokenizer = nullptr;

    // Every token of `utf8` but the other forms of one (colocated tokens).
    std::vector<Token> tokens(const QByteArray& utf8, int reason)
    {
        std::vector<Token> found;
        // The lambda captures nothing, so that it converts to the C callback type; the vector
        // travels through the context pointer instead.
        const auto take = [](void* into, int flags, const char* token, int length, int start,
                             int end) {
            if ((flags & FTS5_TOKEN_COLOCATED) == 0 && length > 0)
                static_cast<std::vector<Token>*>(into)->push_back(
                    {QByteArray(token, length), start, end});
            // Any other result would stop the tokenizer before the end of the text.
            return SQLITE_OK;
        };
        if (methods.xTokenize(tokenizer, &found, reason, utf8.constData(), int(utf8.size()),
                              take) != SQLITE_OK)
            throw Error(ErrorNumber::Reserved, QStringLiteral("The words could not be read."));
        return found;
    }
};

SearchTokenizer::SearchTokenizer(Database& store) : methods_(std::make_unique<Methods>())
{
    fts5_api* api = fts5Of(store);
    void* context = nullptr;
    // xFindTokenizer fills the method table from which xCreate is then called, so the order of the
    // two is fixed.
    if (api->xFindTokenizer(api, kSearchTokenizer, &context, &methods_->methods) != SQLITE_OK ||
        methods_->methods.xCreate(context, const_cast<const char**>(kSearchTokenizerArguments),
                                  int(std::size(kSearchTokenizerArguments)),
                                  &methods_->tokenizer) != SQLITE_OK)
        throw Error(ErrorNumber::Reserved,
                    QStringLiteral("The tokenizer of the search index is not available."));
}

SearchTokenizer::~SearchTokenizer()
{
    if (methods_->tokenizer)
        methods_->methods.xDelete(methods_->tokenizer);
}

QStringList SearchTokenizer::words(const QString& typed)
{
    QStringList found;
    for (const Token& token : methods_->tokens(typed.toUtf8(), FTS5_TOKENIZE_QUERY)) {
        const QString word = QString::fromUtf8(token.text);
        // Compared after folding: "Été été" yields the single word "ete".
        if (!found.contains(word))
            found << word;
    }
    return found;
}

std::vector<std::pair<int, int>> SearchTokenizer::marks(const QString& text,
                                                        const QStringList& words)
{
    // Tokens are UTF-8, so the words are converted once here and compared as bytes rather than
    // converting every token.
    std::vector<QByteArray> starts;
    for (const QString& word : words)
        starts.push_back(word.toUtf8());
    const QByteArray utf8 = text.toUtf8();
    std::vector<std::pair<int, int>> marks;
    // The tokens come in order: the UTF-16 position follows them through the text.
    int byte = 0;
    int position = 0;
    // Decodes only the bytes since the last call, so it must be called with offsets that never go
    // back. In "Où est" the token "est" spans bytes 4 to 7: the first four bytes are three UTF-16
    // units, the next three add three, and the mark is (3, 3).
    const auto positionOf = [&](int at) {
        position += int(QString::fromUtf8(utf8.constData() + byte, at - byte).size());
        byte = at;
        return position;
    };
    for (const Token& token : methods_->tokens(utf8, FTS5_TOKENIZE_DOCUMENT)) {
        bool found = false;
        for (const QByteArray& start : starts)
            found = found || token.text.startsWith(start);
        // A token that begins before the bytes already counted is passed over, as the position
        // can't move backwards.
        if (!found || token.start < byte || token.end < token.start)
            continue;
        // The start has to be taken first, in a statement of its own, because each call moves the
        // shared position on.
        const int start = positionOf(token.start);
        marks.emplace_back(start, positionOf(token.end) - start);
    }
    return marks;
}

QStringList searchWords(Database& store, const QString& typed)
{
    // A blank text returns before a tokenizer is created, and so without asking for FTS5.
    if (typed.trimmed().isEmpty())
        return {};
    return SearchTokenizer(store).words(typed);
}

QString matchExpression(const QStringList& words)
{
    QStringList parts;
    for (const QString& word : words) {
        QString quoted = word;
        // A quote inside an FTS5 string is written twice. The star stands outside the quotes,
        // where it means a prefix, and strings joined by blanks must all match: net and inc become
        // "net"* "inc"*.
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        parts << QLatin1Char('"') + quoted + QStringLiteral("\"*");
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace examora
