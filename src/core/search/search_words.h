#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace examora
{

class Database;

// The tokenizer of the search index, for what the teacher typed and for the texts found.
class SearchTokenizer
{
public:
    // Throws when the connection has no FTS5 or no such tokenizer.
    explicit SearchTokenizer(Database& store);
    ~SearchTokenizer();
    SearchTokenizer(const SearchTokenizer&) = delete;
    SearchTokenizer& operator=(const SearchTokenizer&) = delete;

    // The words of what was typed, split and folded as the index splits and folds the
    // questions (so punctuation, quotes and the operators of the query language are
    // separators or letters as they are in the questions): lower case, without accents, each
    // word once, in the order typed.
    QStringList words(const QString& typed);
    // Where the words of `text` that start with one of `words` (as words() gives them) stand:
    // start and length of each, in order.
    std::vector<std::pair<int, int>> marks(const QString& text, const QStringList& words);

private:
    struct Methods;
    std::unique_ptr<Methods> methods_;
};

// SearchTokenizer(store).words(typed); none for a blank text.
QStringList searchWords(Database& store, const QString& typed);

// The FTS5 query that finds the questions holding every word, each as the start of a word of
// theirs. Every word goes in as a quoted string of its own, so nothing typed is ever read as
// query syntax. Empty when there is no word.
QString matchExpression(const QStringList& words);

} // namespace examora
