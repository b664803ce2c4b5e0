#pragma once

#include "core/search/question_search.h"

#include <QAbstractTableModel>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace examora
{

class Database;
class Error;

// The questions Find found, as its list shows them: category, type and the question's text,
// read a page at a time as the list scrolls down.
class FoundModel : public QAbstractTableModel
{
public:
    enum Column { CategoryColumn, TypeColumn, QuestionColumn, ColumnCount };
    enum Role {
        IdRole = Qt::UserRole + 1, // the question's row id
        CategoryKeyRole,           // its CAT_KEY
        MarksRole,                 // of the question's text: start and length of each word found,
                                   // one after the other in a QVariantList of ints
    };

    explicit FoundModel(Database& store, QObject* parent = nullptr);
    ~FoundModel() override;

    // Runs a search: its first page replaces the rows. Throws the store's error and then the
    // rows are empty.
    void search(const SearchRequest& request);
    // The last search once more, from its first page.
    void refresh();
    // Empties the rows.
    void clear();

    // A row as a value, without its marks.
    FoundQuestion at(int row) const;
    // The row of a question, or -1 when it is not among the rows read.
    int rowOf(qint64 id) const;
    // Whether every question found is among the rows.
    bool complete() const { return !more_; }
    // Told of a failure to read the next page while the list scrolls (the rows read so far
    // stay, and no more are read).
    void setFailureReport(std::function<void(const Error&)> report) { report_ = std::move(report); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    static constexpr int kPage = 100;

private:
    Database& store_;
    SearchRequest request_;
    std::unique_ptr<QuestionSearch> search_;
    // The page and the place on it of a row.
    std::pair<const FoundRows*, size_t> place(int row) const;

    // The rows a page at a time, every page but the last one kPage long.
    std::vector<FoundRows> pages_;
    int rows_ = 0;
    // The marks of a row are found when the list first asks for them: only the rows shown
    // are marked.
    mutable std::vector<std::optional<std::vector<std::pair<int, int>>>> marks_;
    bool more_ = false;
    std::function<void(const Error&)> report_;
};

// How the list names a type code: as the editor's type buttons do; any other code as it is.
QString typeName(const Text& code);

} // namespace examora
