#pragma once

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

// One question found, as the list of results shows it.
struct FoundQuestion {
    qint64 id = 0; // the question's row id
    int categoryKey = 0;
    Text category; // none for a question whose category is gone
    Text type;
    QString text; // the question on one line: each line break a blank
    // Where the words found stand in `text`: start and length of each, in order; filled by
    // QuestionSearch::mark (a list marks only the rows it shows).
    std::vector<std::pair<int, int>> marks;

    friend bool operator==(const FoundQuestion&, const FoundQuestion&) = default;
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
    // Every question found.
    std::vector<FoundQuestion> all();

    // Fills the marks of a question found: the words of its text that start with a word of
    // the request.
    void mark(FoundQuestion& found);

private:
    Database& store_;
    SearchRequest request_;
    QStringList words_;
    QString expression_;
    std::optional<qint64> last_;                 // the id of the last question returned
    std::unique_ptr<SearchTokenizer> tokenizer_; // made when the first question is marked
};

} // namespace examora
