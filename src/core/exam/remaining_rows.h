#pragma once

#include <cstddef>
#include <vector>

namespace examora
{

// The positions 0 .. n-1 of a table's rows, from which the k-th one still remaining is taken
// out again and again. A Fenwick tree keeps each step logarithmic, so shuffling a whole bank
// costs no more than reading it.
class RemainingRows
{
public:
    explicit RemainingRows(std::size_t count);

    std::size_t count() const { return remaining_; }

    // Removes the k-th remaining position (1 <= k <= count()) and returns it.
    std::size_t take(std::size_t k);

private:
    std::vector<std::size_t> tree_; // 1-based partial sums of "still there" flags
    std::size_t remaining_;
    std::size_t topBit_ = 1;
};

} // namespace examora
