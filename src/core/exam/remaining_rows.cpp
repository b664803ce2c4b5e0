#include "core/exam/remaining_rows.h"

namespace examora
{

RemainingRows::RemainingRows(std::size_t count) : tree_(count + 1, 0), remaining_(count)
{
    // Every position starts present: build the sums in one pass.
    for (std::size_t i = 1; i <= count; ++i) {
        tree_[i] += 1;
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= count)
            tree_[parent] += tree_[i];
    }
    while (topBit_ * 2 <= count)
        topBit_ *= 2;
}

std::size_t RemainingRows::take(std::size_t k)
{
    // Walk down from the highest power of two to the last position whose prefix sum is < k.
    std::size_t at = 0;
    for (std::size_t step = topBit_; step != 0; step /= 2) {
        const std::size_t next = at + step;
        if (next < tree_.size() && tree_[next] < k) {
            at = next;
            k -= tree_[next];
        }
    }
    const std::size_t found = at + 1; // 1-based
    for (std::size_t i = found; i < tree_.size(); i += i & (~i + 1))
        tree_[i] -= 1;
    --remaining_;
    return found - 1;
}

} // namespace examora
