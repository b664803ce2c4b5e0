#pragma once

#include <cstddef>
#include <functional>

namespace examora
{

// Runs work(i) for every i below `count`, spread over the machine's cores (at most eight
// threads), and returns once every item is done. Each item must touch only what is its own.
// When items throw, the error of the first of them in index order is thrown again, so that a
// reader reports the same fault as it would reading in order.
void forEachIndex(size_t count, const std::function<void(size_t)>& work);

} // namespace examora
