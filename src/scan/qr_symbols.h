#pragma once

#include <QString>
#include <opencv2/core.hpp>

#include <vector>

namespace examora
{

// A QR code found on a grey image: the text it holds, and its centre in the image.
struct QrSymbol {
    QString text;
    cv::Point2f centre;
};

// Every QR code libzbar finds on the image (only QR codes are looked for).
std::vector<QrSymbol> readQrCodes(const cv::Mat& gray);

} // namespace examora
