#pragma once

#include "core/store/question.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace examora
{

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

// A page of questions found, kept as the store gave them: the texts stay UTF-8 in one buffer
// and each type name is read once per page, so that a page costs little more than reading it;
// a row's texts become QStrings only when they are asked for (a list shows a few rows of
// each page).
class FoundRows
{
public:
    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void reserve(size_t rows);

    qint64 id(size_t row) const { return rows_[row].id; }
    int categoryKey(size_t row) const { return rows_[row].categoryKey; }
    Text category(size_t row) const { return stored(rows_[row].category); }
    const Text& type(size_t row) const { return types_[size_t(rows_[row].type)]; }
    // The question on one line: each line break a blank.
    QString text(size_t row) const;
    // The row as a value, without its marks.
    FoundQuestion question(size_t row) const;

    // Adds a row read from the store.
    void add(qint64 id, int categoryKey, std::optional<QByteArrayView> category,
             std::optional<QByteArrayView> type, std::optional<QByteArrayView> text);

private:
    // Where a text stands in texts_; a length of -1 for none.
    struct Span {
        qsizetype start = 0;
        qsizetype length = -1;
    };
    Span keep(std::optional<QByteArrayView> utf8);
    Text stored(Span span) const;
    int typeOf(std::optional<QByteArrayView> utf8);

    struct Row {
        qint64 id;
        int categoryKey;
        int type; // in types_
        Span category;
        Span text;
    };
    std::vector<Row> rows_;
    QByteArray texts_;
    std::vector<Text> types_;                         // each type once
    std::vector<std::optional<QByteArray>> typeUtf8_; // the same as stored, to tell them apart
};

} // namespace examora
