#include "core/search/found_model.h"

#include "core/error.h"

#include <iterator>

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
    rows_.clear();
    marked_.clear();
    more_ = false;
    search_.reset();
    try {
        search_ = std::make_unique<QuestionSearch>(store_, request_);
        rows_ = search_->next(kPage);
        marked_.assign(rows_.size(), false);
        more_ = int(rows_.size()) == kPage;
    } catch (const Error&) {
        rows_.clear();
        marked_.clear();
        search_.reset();
        endResetModel();
        throw;
    }
    endResetModel();
}

void FoundModel::refresh()
{
    search(request_);
}

void FoundModel::clear()
{
    beginResetModel();
    rows_.clear();
    marked_.clear();
    search_.reset();
    more_ = false;
    endResetModel();
}

int FoundModel::rowOf(qint64 id) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id)
            return int(i);
    return -1;
}

int FoundModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int FoundModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FoundModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const FoundQuestion& found = rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case CategoryColumn:
            return orEmpty(found.category);
        case TypeColumn:
            return typeName(found.type);
        case QuestionColumn:
            return found.text;
        default:
            return {};
        }
    case IdRole:
        return found.id;
    case CategoryKeyRole:
        return found.categoryKey;
    case MarksRole: {
        if (index.column() != QuestionColumn)
            return {};
        if (!marked_[size_t(index.row())] && search_) {
            marked_[size_t(index.row())] = true;
            // A text that cannot be marked is shown without marks.
            try {
                search_->mark(rows_[size_t(index.row())]);
            } catch (const Error&) {
            }
        }
        QVariantList marks;
        for (const auto& [start, length] : found.marks)
            marks << start << length;
        return marks;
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
    std::vector<FoundQuestion> page;
    more_ = false;
    try {
        page = search_->next(kPage);
    } catch (const Error& e) {
        if (report_)
            report_(e);
        return;
    }
    if (page.empty())
        return;
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(page.size()) - 1);
    std::move(page.begin(), page.end(), std::back_inserter(rows_));
    marked_.resize(rows_.size(), false);
    endInsertRows();
    more_ = int(page.size()) == kPage;
}

} // namespace examora
