#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <optional>

namespace examora
{

// A corner mark as found on a page image: its centre, and its side in pixels.
struct FoundMark {
    cv::Point2f centre;
    float side = 0;
};

// The four corner marks of an answer sheet on a grey page image, in the image's own clockwise
// order from its top-left: top-left, top-right, bottom-right, bottom-left as the image lies
// (which of them is the sheet's top-left only its code tells). None when the page has no four
// solid squares at its corners that stand as a sheet's marks do.
std::optional<std::array<FoundMark, 4>> findCornerMarks(const cv::Mat& gray);

} // namespace examora
