#pragma once

#include "core/search/found_rows.h"
#include "core/search/search_words.h"
#include "core/store/question.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace examora
{

class Database;

// What the teacher asks Find for: the words typed, and the filters.
struct SearchRequest {
    QString words;
    std::optional<QString> type;     // a QUESTION_TYPE code: "TF", "MC" or "MA"
    bool markedOnly = false;         // only the questions marked for exams
    std::optional<QString> category; // a category's name, letter case ignored
};

// Finds the questions that hold every word of a request (each word as the start of a word in
// the question, a response or the explanation; letter case and accents ignored) and pass its
// filters, through the search index, a page at a time in the order the questions were added.
class QuestionSearch
{
public:
    QuestionSearch(Database& store, const SearchRequest& request);

    // True when the request holds no word at all: it finds nothing.
    bool empty() const { return expression_.isEmpty(); }
    const QStringList& words() const { return words_; }

    // The next questions found, at most `limit` of them: the first ones, then those after the
    // last one returned. Fewer than `limit` means there are no more.
    std::vector<FoundQuestion> next(int limit);
    // The same page as the store gave it (what a list keeps).
    FoundRows nextRows(int limit);
    // Every question found.
    std::vector<FoundQuestion> all();

    // Fills the marks of a question found: the words of its text that start with a word of
    // the request.
    void mark(FoundQuestion& found);
    // Those marks of a question's text.
    std::vector<std::pair<int, int>> marks(const QString& text);

private:
    Database& store_;
    SearchRequest request_;
    QStringList words_;
    QString expression_;
    std::optional<qint64> last_;                 // the id of the last question returned
    std::unique_ptr<SearchTokenizer> tokenizer_; // made when the first question is marked
};

} // namespace examora
