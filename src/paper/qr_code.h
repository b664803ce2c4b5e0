#pragma once

#include <QByteArray>
#include <QPainterPath>
#include <QRectF>
#include <vector>

namespace examora
{

// A QR code (libqrencode, error correction level M) as its square of modules.
class QrCode
{
public:
    // Throws the program's error when the text does not fit a QR code.
    explicit QrCode(const QByteArray& text);

    int size() const { return size_; } // modules a side, without the quiet zone
    bool dark(int x, int y) const { return dark_[size_t(y * size_ + x)]; }

    // The dark modules as one path of rectangles (a run of dark modules in a row as one),
    // filling `square` together with the quiet zone of four modules that readers need.
    QPainterPath path(const QRectF& square) const;

private:
    int size_ = 0;
    std::vector<bool> dark_;
};

} // namespace examora
