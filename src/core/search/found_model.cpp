/*
 * Runs a question search and shows its results page by page. search() replaces the old results and
 * reads the first page; fetchMore() appends further pages while more_ is set. pages_, rows_ and
 * marks_ must grow together, because data() uses a row number to index both the pages and the
 * marks. Errors leave search() as exceptions, whereas fetchMore() passes them to report_.
 */
#include "core/search/found_model.h"

#include "core/error.h"

namespace examora
{

QString typeName(const Text& code)
{
    if (code == kTrueFalse)
        return QStringLiteral("True/False");
    if (code == kMultipleChoice)
        return QStringLiteral("Multiple Choice");
    if (code == kMultipleAnswer)
        return QStringLiteral("Multiple Answer");
    // A code that is none of the three is shown as it is, and an absent one as an empty text.
    return orEmpty(code);
}

FoundModel::FoundModel(Database& store, QObject* parent)
    : QAbstractTableModel(parent), store_(store)
{
}

FoundModel::~FoundModel() = default;

void FoundModel::search(const SearchRequest& request)
{
    beginResetModel();
    request_ = request;
    pages_.clear();
    rows_ = 0;
    marks_.clear();
    more_ = false;
    search_.reset();
    try {
        search_ = std::make_unique<QuestionSearch>(store_, request_);
        pages_.push_back(search_->nextRows(kPage));
        rows_ = int(pages_.back().size());
        marks_.resize(size_t(rows_));
        // A full page may have more behind it, a shorter one is the last. When the results end
        // exactly on a page boundary, fetchMore() reads one empty page and stops there.
        more_ = rows_ == kPage;
    } catch (const Error&) {
        // The model is emptied and the reset closed before the error goes on, so views are not
        // left inside an unfinished reset.
        pages_.clear();
        rows_ = 0;
        marks_.clear();
        search_.reset();
        endResetModel();
        throw;
    }
    endResetModel();
}

void FoundModel::refresh()
{
    // The argument refers to request_ itself, so search() must not alter that member before
    // copying from it. clear() leaves request_ alone, which lets a refresh afterwards repeat the
    // last search.
    search(request_);
}

void FoundModel::clear()
{
    beginResetModel();
    pages_.clear();
    rows_ = 0;
    marks_.clear();
    search_.reset();
    more_ = false;
    endResetModel();
}

std::pair<const FoundRows*, size_t> FoundModel::place(int row) const
{
    // This holds only while every page but the last has exactly kPage rows. Row kPage - 1 is the
    // last of pages_[0], and row kPage is place 0 of pages_[1].
    return {&pages_[size_t(row / kPage)], size_t(row % kPage)};
}

FoundQuestion FoundModel::at(int row) const
{
    const auto [page, i] = place(row);
    return page->question(i);
}

int FoundModel::rowOf(qint64 id) const
{
    // Only rows already read are looked through; a question on a later page gives -1 until
    // fetchMore() has brought it in.
    for (int row = 0; row < rows_; ++row) {
        const auto [page, i] = place(row);
        if (page->id(i) == id)
            return row;
    }
    return -1;
}

int FoundModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int FoundModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FoundModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_)
        return {};
    const auto [page, i] = place(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case CategoryColumn:
            return orEmpty(page->category(i));
        case TypeColumn:
            return typeName(page->type(i));
        case QuestionColumn:
            return page->text(i);
        default:
            return {};
        }
    case IdRole:
        return page->id(i);
    case CategoryKeyRole:
        return page->categoryKey(i);
    case MarksRole: {
        if (index.column() != QuestionColumn)
            return {};
        // Marks are worked out when first asked for and then kept for the row.
        auto& marks = marks_[size_t(index.row())];
        if (!marks) {
            // Filling the entry before the attempt means a text that failed is remembered as
            // having no marks and is not tried again at each repaint.
            marks.emplace();
            // A text that cannot be marked is shown without marks.
            try {
                if (search_)
                    *marks = search_->marks(page->text(i));
            } catch (const Error&) {
            }
        }
        QVariantList list;
        // The pairs are laid out flat: marks (4, 3) and (10, 2) become 4, 3, 10, 2, so a reader
        // must take the list two at a time.
        for (const auto& [start, length] : *marks)
            list << start << length;
        return list;
    }
    default:
        return {};
    }
}

QVariant FoundModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case CategoryColumn:
        return QStringLiteral("Category");
    case TypeColumn:
        return QStringLiteral("Type");
    case QuestionColumn:
        return QStringLiteral("Question");
    default:
        return {};
    }
}

bool FoundModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && more_;
}

void FoundModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !more_ || !search_)
        return;
    // A failure leaves the rows read so far and stops reading more: the view asks for the next
    // page from its own event handling, where nothing may be thrown.
    FoundRows page;
    // Cleared ahead of the read, so both the failure path and the empty page leave it false; only
    // a full page sets it again below.
    more_ = false;
    try {
        page = search_->nextRows(kPage);
    } catch (const Error& e) {
        if (report_)
            report_(e);
        return;
    }
    if (page.empty())
        return;
    const int added = int(page.size());
    // The last index is inclusive: 100 rows with 30 added announces 100 to 129.
    beginInsertRows({}, rows_, rows_ + added - 1);
    pages_.push_back(std::move(page));
    rows_ += added;
    // The marks have to cover the new rows before endInsertRows(), as views may ask data() for
    // them from that signal on.
    marks_.resize(size_t(rows_));
    endInsertRows();
    more_ = added == kPage;
}

} // namespace examora
