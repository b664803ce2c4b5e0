#include "scan/sheet_reader.h"

#include "scan/bubble_marks.h"
#include "scan/corner_marks.h"
#include "scan/graded_sheet.h"
#include "scan/qr_symbols.h"
#include "scan/sheet_catalog.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace examora
{

namespace
{

// The grey levels of the image, as OpenCV's matrix (its own copy).
cv::Mat greyOf(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    return cv::Mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                   size_t(grey.bytesPerLine()))
        .clone();
}

QImage imageOf(const cv::Mat& grey)
{
    return QImage(grey.data, grey.cols, grey.rows, int(grey.step), QImage::Format_Grayscale8)
        .copy();
}

// A page that is no sheet is kept small: enough to see what it is.
QImage thumbnailOf(const QImage& image)
{
    return image.width() > 800 ? image.scaledToWidth(800, Qt::SmoothTransformation) : image;
}

// The codes of an area as it is, or made sharper for a code blurred or scanned small: twice the
// size, with the blur taken off (an unsharp mask), which libzbar reads where it missed the code
// as it was.
std::vector<QrSymbol> codesIn(const cv::Mat& area, bool sharpen)
{
    if (!sharpen)
        return readQrCodes(area);
    cv::Mat larger, soft, sharp;
    cv::resize(area, larger, cv::Size(), 2, 2, cv::INTER_CUBIC);
    cv::GaussianBlur(larger, soft, cv::Size(0, 0), 3);
    cv::addWeighted(larger, 2.5, soft, -1.5, 0, sharp);
    std::vector<QrSymbol> found = readQrCodes(sharp);
    for (QrSymbol& s : found)
        s.centre /= 2.0f;
    return found;
}

// The codes near the marks: the QR code stands inside the sheet's top-right mark, whichever
// way up the page lies, so only the squares inward of each mark are searched.
std::vector<QrSymbol> codesNearMarks(const cv::Mat& grey, const std::array<FoundMark, 4>& marks,
                                     bool sharpen)
{
    cv::Point2f middle(0, 0);
    for (const FoundMark& m : marks)
        middle += m.centre;
    middle /= 4.0f;
    std::vector<QrSymbol> found;
    const cv::Rect page(0, 0, grey.cols, grey.rows);
    for (const FoundMark& m : marks) {
        // The code lies within 120 points of its mark; a point is about a mark's side / 18.
        const float point = m.side / 18.0f;
        const float reach = 135 * point, back = 25 * point;
        const float x0 = middle.x > m.centre.x ? m.centre.x - back : m.centre.x - reach;
        const float y0 = middle.y > m.centre.y ? m.centre.y - back : m.centre.y - reach;
        const cv::Rect area =
            cv::Rect(int(x0), int(y0), int(reach + back), int(reach + back)) & page;
        if (area.empty())
            continue;
        bool sheets = false;
        for (QrSymbol symbol : codesIn(grey(area), sharpen)) {
            symbol.centre += cv::Point2f(float(area.x), float(area.y));
            sheets = sheets || parseSheetCode(symbol.text).has_value();
            found.push_back(std::move(symbol));
        }
        // A sheet has one code: the other corners need no search once it is found.
        if (sheets)
            break;
    }
    return found;
}

double squaredDistance(cv::Point2f a, cv::Point2f b)
{
    const cv::Point2f d = a - b;
    return double(d.x) * d.x + double(d.y) * d.y;
}

// The disc inside a bubble's printed outline, where its fill is measured.
constexpr double kInnerRadius = 0.75;

struct Measure {
    const cv::Mat& straight;
    const cv::Mat& background; // the paper's level, at a quarter of the picture's scale
    double ink;                // the corner marks' level

    double fill(QPointF centre, qreal radius) const
    {
        const double r = radius * kInnerRadius * kPictureScale;
        const cv::Point2d c(centre.x() * kPictureScale, centre.y() * kPictureScale);
        const cv::Rect box = cv::Rect(int(std::floor(c.x - r)), int(std::floor(c.y - r)),
                                      int(std::ceil(2 * r)) + 1, int(std::ceil(2 * r)) + 1) &
                             cv::Rect(0, 0, straight.cols, straight.rows);
        if (box.empty())
            return 0;
        cv::Mat disc = cv::Mat::zeros(box.size(), CV_8UC1);
        cv::circle(disc, cv::Point2d(c.x - box.x, c.y - box.y), int(std::lround(r)),
                   cv::Scalar(255), cv::FILLED, cv::LINE_8);
        const double level = cv::mean(straight(box), disc)[0];
        const int bx = std::clamp(int(c.x / 4), 0, background.cols - 1);
        const int by = std::clamp(int(c.y / 4), 0, background.rows - 1);
        const double paper = background.at<uchar>(by, bx);
        if (paper - ink < 1)
            return 0;
        return std::clamp((paper - level) / (paper - ink), 0.0, 1.0);
    }
};

// The paper's own level everywhere, without the marks on it: the lightest level around each
// point, over more than a bubble's width, so that a grey stain or an uneven scan counts as
// paper rather than as a mark.
cv::Mat paperLevel(const cv::Mat& straight)
{
    cv::Mat small, level;
    cv::resize(straight, small, cv::Size(), 0.25, 0.25, cv::INTER_AREA);
    // 26 points across at a quarter of kPictureScale: wider than a filled bubble and its spill.
    cv::morphologyEx(small, level, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(13, 13)));
    cv::GaussianBlur(level, level, cv::Size(0, 0), 2);
    return level;
}

double inkLevel(const cv::Mat& straight, const SheetPage& sheet)
{
    double sum = 0;
    for (const CornerMark& m : sheet.corners) {
        const double h = m.side * 0.3 * kPictureScale;
        const cv::Rect box(int(m.centre.x() * kPictureScale - h),
                           int(m.centre.y() * kPictureScale - h), int(2 * h), int(2 * h));
        sum += cv::mean(straight(box & cv::Rect(0, 0, straight.cols, straight.rows)))[0];
    }
    return sum / 4;
}

} // namespace

PageRead readSheet(const QImage& image, const SheetCatalog& catalog, KeepPicture keep)
{
    PageRead read;
    const auto trouble = [&](PageTrouble why, const QString& reason) {
        read.trouble = why;
        read.reason = reason;
        read.picture = thumbnailOf(image);
        return read;
    };
    const cv::Mat grey = greyOf(image);
    const auto marks = findCornerMarks(grey);
    if (!marks)
        return trouble(PageTrouble::NoMarks,
                       QStringLiteral("no corner marks: a blank page, or not an answer sheet"));

    // Near the marks, then made sharper there, then anywhere on the page.
    std::vector<QrSymbol> codes = codesNearMarks(grey, *marks, false);
    if (codes.empty())
        codes = codesNearMarks(grey, *marks, true);
    if (codes.empty())
        codes = readQrCodes(grey);
    const QrSymbol* symbol = nullptr;
    for (const QrSymbol& s : codes)
        if ((read.code = parseSheetCode(s.text))) {
            symbol = &s;
            break;
        }
    if (!symbol)
        return trouble(codes.empty() ? PageTrouble::NoCode : PageTrouble::NotASheet,
                       codes.empty() ? QStringLiteral("the sheet's code cannot be read")
                                     : QStringLiteral("not an answer sheet of this program"));
    const SheetGeometry* geometry = catalog.geometry(*read.code);
    if (!geometry)
        return trouble(catalog.exam(read.code->examId) ? PageTrouble::UnknownLayout
                                                       : PageTrouble::OtherExam,
                       catalog.exam(read.code->examId)
                           ? QStringLiteral("a sheet of exam %1 laid out as its record does not "
                                            "say (version %2, page %3 of %4)")
                                 .arg(read.code->examId, QString(versionLetter(read.code->version)))
                                 .arg(read.code->page)
                                 .arg(read.code->pages)
                           : QStringLiteral("a sheet of another exam (%1), not recorded in this "
                                            "bank")
                                 .arg(read.code->examId));
    const SheetPage& sheet = geometry->pages[size_t(read.code->page - 1)];

    // The mark nearest the code is the sheet's top-right; the others follow it clockwise.
    int topRight = 0;
    for (int i = 1; i < 4; ++i)
        if (squaredDistance((*marks)[size_t(i)].centre, symbol->centre) <
            squaredDistance((*marks)[size_t(topRight)].centre, symbol->centre))
            topRight = i;
    const auto mark = [&](int after) { return (*marks)[size_t((topRight + after) % 4)].centre; };
    // In the sheet table's order: top-left, top-right, bottom-left, bottom-right.
    const cv::Point2f from[4] = {mark(3), mark(0), mark(2), mark(1)};
    cv::Point2f to[4];
    for (int i = 0; i < 4; ++i)
        to[i] = cv::Point2f(float(sheet.corners[size_t(i)].centre.x() * kPictureScale),
                            float(sheet.corners[size_t(i)].centre.y() * kPictureScale));
    const cv::Mat warp = cv::getPerspectiveTransform(from, to);
    cv::Mat straight;
    cv::warpPerspective(grey, straight, warp,
                        cv::Size(int(std::lround(geometry->page.width() * kPictureScale)),
                                 int(std::lround(geometry->page.height() * kPictureScale))),
                        cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(255));

    const Measure measure{straight, paperLevel(straight), inkLevel(straight, sheet)};
    read.digits.reserve(sheet.studentNumber.size());
    for (const DigitBubble& b : sheet.studentNumber)
        read.digits.push_back({measure.fill(b.centre, b.radius), BubbleMark::Empty});
    read.answers.reserve(sheet.answers.size());
    for (const AnswerBubble& b : sheet.answers)
        read.answers.push_back({measure.fill(b.centre, b.radius), BubbleMark::Empty});
    std::vector<BubbleRead*> all;
    for (BubbleRead& b : read.digits)
        all.push_back(&b);
    for (BubbleRead& b : read.answers)
        all.push_back(&b);
    markBubbles(all);

    const QRectF name(sheet.nameBox.topLeft() * kPictureScale,
                      sheet.nameBox.size() * kPictureScale);
    read.nameBox = imageOf(straight(
        cv::Rect(int(name.left()), int(name.top()), int(name.width()), int(name.height())) &
        cv::Rect(0, 0, straight.cols, straight.rows)));
    // A page with a doubt, or a student number not read whole, will be looked at.
    if (keep == KeepPicture::Always || read.doubtful() ||
        studentNumber(sheet, read.digits).contains(QLatin1Char('?')))
        read.picture = imageOf(straight);
    return read;
}

} // namespace examora
