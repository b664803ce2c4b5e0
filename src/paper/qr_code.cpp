/*
 * Encodes a text once, in the constructor, into a square grid of modules, then turns that grid
 * into a vector path of any size on request. The grid is kept row by row, the order in which
 * dark() indexes it.
 */
#include "paper/qr_code.h"

#include "core/error.h"

#include <qrencode.h>

#include <memory>

namespace examora
{

namespace
{

constexpr int kQuietModules = 4;

} // namespace

QrCode::QrCode(const QByteArray& text)
{
    // The library allocates the code, so the pointer hands it back through QRcode_free. Version 0
    // lets the library pick the smallest symbol that holds the text.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        throw Error(ErrorNumber::DeviceError,
                    QStringLiteral("The answer sheet's code could not be made."));
    size_ = code->width;
    dark_.resize(size_t(size_) * size_t(size_));
    for (int i = 0; i < size_ * size_; ++i)
        dark_[size_t(i)] = (code->data[i] & 1) != 0; // the low bit marks a dark module
}

QPainterPath QrCode::path(const QRectF& square) const
{
    // A 21-module code is laid out over 21 + 8 = 29 modules, so an 87 point square gives modules
    // of 3 points and a 12 point margin.
    const qreal module = square.width() / (size_ + 2 * kQuietModules);
    const QPointF origin =
        square.topLeft() + QPointF(kQuietModules * module, kQuietModules * module);
    QPainterPath path;
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_;) {
            if (!dark(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < size_ && dark(end, y))
                ++end;
            path.addRect(QRectF(origin.x() + x * module, origin.y() + y * module,
                                (end - x) * module, module));
            x = end;
        }
    }
    // Touching rectangles of one path fill as one shape.
    path.setFillRule(Qt::WindingFill);
    return path;
}

} // namespace examora
