#include "scan/corner_marks.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace examora
{

namespace
{

float distance(cv::Point2f a, cv::Point2f b)
{
    return float(std::hypot(a.x - b.x, a.y - b.y));
}

// Solid squares: nearly as dark inside as their outline encloses, and about as wide as high.
std::vector<FoundMark> solidSquares(const cv::Mat& ink, float least, float most)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(ink, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    std::vector<FoundMark> squares;
    for (const std::vector<cv::Point>& contour : contours) {
        const cv::RotatedRect box = cv::minAreaRect(contour);
        const float w = box.size.width, h = box.size.height;
        if (w < least || h < least || w > most || h > most ||
            std::max(w, h) > 1.3f * std::min(w, h))
            continue;
        const double area = cv::contourArea(contour);
        if (area < 0.85 * w * h)
            continue;
        // The QR code's finder squares have a light ring inside: count the ink itself.
        const cv::Rect bounds = cv::boundingRect(contour) & cv::Rect(0, 0, ink.cols, ink.rows);
        if (cv::countNonZero(ink(bounds)) < 0.85 * area)
            continue;
        const cv::Moments m = cv::moments(contour);
        if (m.m00 <= 0)
            continue;
        squares.push_back(
            {cv::Point2f(float(m.m10 / m.m00), float(m.m01 / m.m00)), std::sqrt(float(area))});
    }
    return squares;
}

// The four marks among the solid squares of one reading of the ink, when they stand as a
// sheet's do.
std::optional<std::array<FoundMark, 4>> marksIn(const cv::Mat& ink, float expected)
{
    const std::vector<FoundMark> squares = solidSquares(ink, 0.55f * expected, 1.8f * expected);
    if (squares.size() < 4)
        return std::nullopt;

    // The mark nearest each corner of the image: the extremes of x + y and x - y.
    const auto extreme = [&](auto key) {
        return *std::max_element(
            squares.begin(), squares.end(),
            [&](const FoundMark& a, const FoundMark& b) { return key(a.centre) < key(b.centre); });
    };
    const std::array<FoundMark, 4> marks = {
        extreme([](cv::Point2f p) { return -p.x - p.y; }), // top-left
        extreme([](cv::Point2f p) { return p.x - p.y; }),  // top-right
        extreme([](cv::Point2f p) { return p.x + p.y; }),  // bottom-right
        extreme([](cv::Point2f p) { return p.y - p.x; }),  // bottom-left
    };

    // They stand as a sheet's do: a rectangle (opposite sides alike) of a page's proportions,
    // the marks alike and small beside it.
    const float top = distance(marks[0].centre, marks[1].centre);
    const float bottom = distance(marks[3].centre, marks[2].centre);
    const float left = distance(marks[0].centre, marks[3].centre);
    const float right = distance(marks[1].centre, marks[2].centre);
    const auto alike = [](float a, float b, float within) {
        return std::abs(a - b) <= within * std::max(a, b);
    };
    if (!alike(top, bottom, 0.08f) || !alike(left, right, 0.08f) ||
        !alike(distance(marks[0].centre, marks[2].centre),
               distance(marks[1].centre, marks[3].centre), 0.08f))
        return std::nullopt;
    const float shortSide = std::min(top + bottom, left + right) / 2;
    const float longSide = std::max(top + bottom, left + right) / 2;
    if (shortSide < 0.5f * longSide || shortSide > 0.85f * longSide)
        return std::nullopt;
    // A mark is 18 points; the marks' rectangle is 430 to 450 points on its short side.
    const float side = 18.0f * shortSide / 440.0f;
    for (const FoundMark& m : marks)
        if (m.side < 0.7f * side || m.side > 1.4f * side)
            return std::nullopt;
    return marks;
}

} // namespace

std::optional<std::array<FoundMark, 4>> findCornerMarks(const cv::Mat& gray)
{
    if (gray.empty())
        return std::nullopt;
    // The marks are 18 points a side on paper about 1000 points across its diagonal; a scan's
    // resolution is not known, so the image's diagonal gives the scale, within a margin.
    const float diagonal = float(std::hypot(gray.cols, gray.rows));
    const float expected = 18.0f * diagonal / 1030.0f;
    cv::Mat ink;
    const double otsu = cv::threshold(gray, ink, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    if (auto marks = marksIn(ink, expected))
        return marks;
    // A grey stain over a mark takes Otsu's level between paper and stain, and the mark melts
    // into the stain: read again with only the darkest ink, as black as the marks are printed.
    cv::threshold(gray, ink, otsu / 2, 255, cv::THRESH_BINARY_INV);
    return marksIn(ink, expected);
}

} // namespace examora
