/*
 * Pages through the search index by remembering the id of the last row returned and asking for
 * larger ids next time. nextRows runs the statement; next and all are built on it, so the three
 * share one position and each continues where the other stopped. Marking is separate from paging
 * and works on any text with the words split at construction.
 */
#include "core/search/question_search.h"

#include "core/search/search_index.h"
#include "core/search/search_words.h"
#include "core/store/database.h"

#include <iterator>
#include <limits>

namespace examora
{

namespace
{

// The search, with the index as the outer loop so that the questions come in its order (the
// order of their ids) and the first page is read without the rest; the filters are checked on
// each question found before its category is read, the category named once for all of them.
const QString& searchSql()
{
    // A null ?3 or ?5 and a zero ?4 switch their filter off. SQLite keeps the table order of a
    // CROSS JOIN, which holds the index on the outside, and the LEFT JOIN keeps questions without
    // a category.
    static const QString sql =
        QStringLiteral("SELECT QUESTIONS.rowid, QUESTIONS.CAT_KEY, CATEGORIES.CATEGORY, "
                       "QUESTIONS.QUESTION_TYPE, QUESTIONS.QUESTION "
                       "FROM %1 CROSS JOIN QUESTIONS ON QUESTIONS.rowid = %1.rowid "
                       "LEFT JOIN CATEGORIES ON CATEGORIES.KEY = QUESTIONS.CAT_KEY "
                       "WHERE %1 MATCH ?1 AND %1.rowid > ?2 "
                       "AND (?3 IS NULL OR QUESTIONS.QUESTION_TYPE = ?3) "
                       "AND (?4 = 0 OR QUESTIONS.INCLUDE = '1') "
                       "AND (?5 IS NULL OR QUESTIONS.CAT_KEY IN "
                       "(SELECT KEY FROM CATEGORIES WHERE CATEGORY = ?5)) "
                       "ORDER BY %1.rowid LIMIT ?6")
            .arg(QLatin1String(kSearchTable));
    return sql;
}

} // namespace

// words_ must be declared before expression_, which is built from it: members are initialised in
// the order of declaration.
QuestionSearch::QuestionSearch(Database& store, const SearchRequest& request)
    : store_(store), request_(request), words_(searchWords(store, request.words)),
      expression_(matchExpression(words_))
{
}

FoundRows QuestionSearch::nextRows(int limit)
{
    FoundRows page;
    // SQLite takes a negative LIMIT as no limit, so such a value must not reach the statement.
    if (empty() || limit <= 0)
        return page;
    auto rows = store_.prepare(searchSql());
    rows.bindText(1, expression_);
    // After a page that ends with id 42 the next one starts at the first match above 42; no offset
    // is counted, so later pages don't reread earlier ones.
    rows.bindInteger(2, last_.value_or(std::numeric_limits<qint64>::min()));
    rows.bindText(3, request_.type);
    rows.bindInteger(4, request_.markedOnly ? 1 : 0);
    rows.bindText(5, request_.category);
    rows.bindInteger(6, limit);
    page.reserve(size_t(limit));
    while (rows.step())
        page.add(rows.integer(0), int(rows.integer(1)), rows.utf8(2), rows.utf8(3), rows.utf8(4));
    // An empty page leaves the position as it was.
    if (!page.empty())
        last_ = page.id(page.size() - 1);
    return page;
}

std::vector<FoundQuestion> QuestionSearch::next(int limit)
{
    const FoundRows rows = nextRows(limit);
    std::vector<FoundQuestion> page;
    page.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        page.push_back(rows.question(i));
    return page;
}

std::vector<FoundQuestion> QuestionSearch::all()
{
    constexpr int kPage = 1024;
    std::vector<FoundQuestion> found;
    for (;;) {
        std::vector<FoundQuestion> page = next(kPage);
        // A full page may be the last: 2048 matches take two full pages and then an empty one to
        // end the loop.
        const bool more = int(page.size()) == kPage;
        std::move(page.begin(), page.end(), std::back_inserter(found));
        if (!more)
            return found;
    }
}

void QuestionSearch::mark(FoundQuestion& found)
{
    found.marks = marks(found.text);
}

std::vector<std::pair<int, int>> QuestionSearch::marks(const QString& text)
{
    if (empty())
        return {};
    // Made once and kept, so marking further texts doesn't look up the tokenizer again.
    if (!tokenizer_)
        tokenizer_ = std::make_unique<SearchTokenizer>(store_);
    return tokenizer_->marks(text, words_);
}

} // namespace examora
