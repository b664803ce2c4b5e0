#include "scan/bubble_marks.h"

#include <algorithm>

namespace examora
{

void markBubbles(std::vector<BubbleRead*>& bubbles)
{
    if (bubbles.empty())
        return;
    std::vector<double> fills;
    fills.reserve(bubbles.size());
    for (const BubbleRead* b : bubbles)
        fills.push_back(b->fill);
    // The empty level: a low quantile, below the share of bubbles a sheet ever has filled
    // (one in two of a True/False row at most), so that it lands among the empty ones.
    const auto at = fills.begin() + std::ptrdiff_t(fills.size() * 3 / 10);
    std::nth_element(fills.begin(), at, fills.end());
    const double empty = *at;
    const double darkest = *std::max_element(fills.begin(), fills.end());
    const double span = darkest - empty;
    for (BubbleRead* b : bubbles) {
        const double above = b->fill - empty;
        if (span < kLeastMark || above < kEmptyBelow * span)
            b->mark = BubbleMark::Empty;
        else if (above >= kFilledFrom * span && above >= kLeastMark)
            b->mark = BubbleMark::Filled;
        else
            b->mark = BubbleMark::Doubtful;
    }
}

} // namespace examora
