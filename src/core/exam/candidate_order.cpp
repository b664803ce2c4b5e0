/*
 * Orders candidates by their modified text and then by id, either all of them or only at the
 * positions asked for. add packs the texts into one buffer, and each row keeps its offset and
 * length there. all sorts a copy, while at rearranges rows_ itself through place, which sorts only
 * as far as the positions need. Both rely on less, so their results agree.
 */
#include "core/exam/candidate_order.h"

#include <algorithm>
#include <string_view>

namespace examora
{

void CandidateOrder::add(qint64 id, std::optional<QByteArrayView> modified)
{
    const int length = modified ? int(modified->size()) : 0;
    // An offset stays right when times_ grows and moves, where a pointer would not.
    rows_.push_back({id, times_.size(), length, !modified});
    if (modified)
        times_.append(modified->data(), size_t(length));
}

// Rows without a time come first, ahead of those with an empty one; the rest compare byte by byte.
// The id settles ties, so with distinct ids each row has just one place.
bool CandidateOrder::less(const Row& a, const Row& b) const
{
    if (a.none != b.none)
        return a.none;
    const std::string_view ta(times_.data() + a.at, size_t(a.length));
    const std::string_view tb(times_.data() + b.at, size_t(b.length));
    if (const int c = ta.compare(tb); c != 0)
        return c < 0;
    return a.id < b.id;
}

std::vector<qint64> CandidateOrder::all() const
{
    std::vector<Row> rows = rows_;
    std::sort(rows.begin(), rows.end(), [this](const Row& a, const Row& b) { return less(a, b); });
    std::vector<qint64> ids;
    ids.reserve(rows.size());
    for (const Row& r : rows)
        ids.push_back(r.id);
    return ids;
}

// Puts the rows that belong at the positions [from, to) (ascending, all within [first, last))
// where a sort of [first, last) would put them.
void CandidateOrder::place(std::size_t first, std::size_t last, const std::size_t* from,
                           const std::size_t* to)
{
    const auto byOrder = [this](const Row& a, const Row& b) { return less(a, b); };
    while (from != to) {
        // A small range, or many positions in it, is sorted outright: of 1000 rows, 125 positions
        // lead to a sort, while 3 go on to nth_element.
        if (last - first <= 16 || size_t(to - from) * 8 >= last - first) {
            std::sort(rows_.begin() + qsizetype(first), rows_.begin() + qsizetype(last), byOrder);
            return;
        }
        const std::size_t* middle = from + (to - from) / 2;
        std::nth_element(rows_.begin() + qsizetype(first), rows_.begin() + qsizetype(*middle),
                         rows_.begin() + qsizetype(last), byOrder);
        // The middle row now stands in its place with the earlier rows to its left, so the left
        // part recurses and the loop carries on with the right.
        place(first, *middle, from, middle);
        first = *middle + 1;
        from = middle + 1;
    }
}

// Answers in the order asked: for 7 and 2, place gets 2 and 7, and the ids come back for 7, then
// 2. Positions have to be distinct and below the number of rows.
std::vector<qint64> CandidateOrder::at(const std::vector<std::size_t>& positions)
{
    std::vector<std::size_t> ascending = positions;
    std::sort(ascending.begin(), ascending.end());
    place(0, rows_.size(), ascending.data(), ascending.data() + ascending.size());
    std::vector<qint64> ids;
    ids.reserve(positions.size());
    for (const std::size_t p : positions)
        ids.push_back(rows_[p].id);
    return ids;
}

} // namespace examora
