#pragma once

#include "scan/page_read.h"

#include <vector>

namespace examora
{

// Sorts the bubbles of one page into filled, empty and doubtful by their fill, with thresholds
// taken from the page itself: the level of its empty bubbles (most bubbles of a sheet are
// empty) and its darkest bubble, so that a light pencil and a dark pen read alike. A page whose
// darkest bubble is hardly darker than its empty ones has nothing filled.
void markBubbles(std::vector<BubbleRead*>& bubbles);

// The thresholds, as parts of the way from the empty level to the darkest bubble.
constexpr double kEmptyBelow = 0.3; // below: empty
constexpr double kFilledFrom = 0.6; // from here: filled; between: doubtful
constexpr double kLeastMark = 0.25; // a filled bubble is at least this much darker than empty

} // namespace examora
