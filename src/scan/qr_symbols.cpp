/*
 * Finds the QR codes on a grey image with libzbar and returns the text and centre of each. An
 * image of another type, a failed scan and a page without codes all give an empty list.
 */
#include "scan/qr_symbols.h"

#include <zbar.h>

#include <memory>

namespace examora
{

std::vector<QrSymbol> readQrCodes(const cv::Mat& gray)
{
    std::vector<QrSymbol> found;
    if (gray.empty() || gray.type() != CV_8UC1)
        return found;
    // libzbar reads a packed image; a region of a larger one is copied first.
    const cv::Mat packed = gray.isContinuous() ? gray : gray.clone();

    // Scanner and image are declared after the pixels they work on, so they are destroyed before
    // them.
    const std::unique_ptr<zbar::zbar_image_scanner_t, decltype(&zbar::zbar_image_scanner_destroy)>
        scanner(zbar::zbar_image_scanner_create(), zbar::zbar_image_scanner_destroy);
    // The order matters: everything is switched off first, then QR codes on; the other way round
    // nothing would be looked for.
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    const std::unique_ptr<zbar::zbar_image_t, decltype(&zbar::zbar_image_destroy)> image(
        zbar::zbar_image_create(), zbar::zbar_image_destroy);
    // Y800 is one grey byte a pixel, which is what CV_8UC1 holds.
    zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image.get(), unsigned(packed.cols), unsigned(packed.rows));
    // The data stays the caller's: no cleanup handler.
    zbar::zbar_image_set_data(image.get(), packed.data, size_t(packed.total()), nullptr);
    if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0)
        return found;

    for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image.get()); symbol;
         symbol = zbar::zbar_symbol_next(symbol)) {
        const unsigned points = zbar::zbar_symbol_get_loc_size(symbol);
        // The mean of the symbol's outline points: (10,10), (10,50), (50,50) and (50,10) give
        // (30,30). Without points it stays (0,0).
        cv::Point2f centre(0, 0);
        for (unsigned i = 0; i < points; ++i)
            centre += cv::Point2f(float(zbar::zbar_symbol_get_loc_x(symbol, i)),
                                  float(zbar::zbar_symbol_get_loc_y(symbol, i)));
        if (points > 0)
            centre /= float(points);
        const char* data = zbar::zbar_symbol_get_data(symbol);
        const unsigned length = zbar::zbar_symbol_get_data_length(symbol);
        found.push_back({QString::fromUtf8(data, qsizetype(length)), centre});
    }
    return found;
}

} // namespace examora
