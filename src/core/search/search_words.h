#pragma once

#include <QString>
#include <QStringList>

namespace examora
{

class Database;

// The words of what the teacher typed, split and folded by the tokenizer of the search index
// (so punctuation, quotes and the operators of the query language are separators or letters as
// they are in the questions): lower case, without accents, each word once, in the order typed.
QStringList searchWords(Database& store, const QString& typed);

// The FTS5 query that finds the questions holding every word, each as the start of a word of
// theirs. Every word goes in as a quoted string of its own, so nothing typed is ever read as
// query syntax. Empty when there is no word.
QString matchExpression(const QStringList& words);

} // namespace examora
