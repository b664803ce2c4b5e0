/*
 * Computes where everything on an answer sheet lies, from the paper size and the number of
 * responses to each question. sheetGeometry first works out how many columns and rows of questions
 * fit below the heading part, and from that the number of pages. For each page it takes the fixed
 * parts from pageFrameOf and then adds that page's share of labels and answer bubbles. All
 * positions derive from the constants below, so changing one moves the sheet for layout 1 as a
 * whole.
 */
#include "paper/sheet_geometry.h"

#include "paper/page_frame.h"

#include <algorithm>

namespace examora
{

namespace
{

// Layout 1. Every length in points; the body is the page inside the one-inch margins.
constexpr qreal kCornerSide = 18;
constexpr qreal kInset = 24; // the corner marks' column, kept clear left and right
constexpr qreal kQrSide = 90;
constexpr qreal kHeadingHeight = 30;
constexpr qreal kNameTop = 34; // below the body's top
constexpr qreal kNameHeight = 30;
constexpr qreal kNumberLabelTop = 96;
constexpr qreal kDigitBoxTop = 110;
constexpr qreal kDigitPitch = 16; // from one digit's column to the next
constexpr qreal kDigitBoxHeight = 16;
constexpr qreal kFirstDigitRow = 140; // the centre of the bubbles of value 0
constexpr qreal kValuePitch = 13;     // from one value's row to the next
constexpr qreal kBubbleRadius = 5.5;
constexpr qreal kAnswersTop = 280;   // below the body's top
constexpr qreal kAnswersBottom = 24; // above the body's bottom, clear of the corner marks
constexpr qreal kRowPitch = 14;
constexpr qreal kLetterPitch = 14;
constexpr qreal kLabelWidth = 22; // the question's number, left of its bubbles
constexpr qreal kColumnGap = 8;
constexpr int kMostLetters = 5;

// Places what every page repeats; only the page number differs between calls. Labels and answers
// are left empty for the caller to fill.
SheetPage pageFrameOf(const QRectF& body, int page)
{
    SheetPage p;
    p.page = page;
    // Marks are given by their centre, so half a side inwards puts their outer edges exactly on
    // the body's edges.
    const qreal h = kCornerSide / 2;
    p.corners = {CornerMark{body.topLeft() + QPointF(h, h), kCornerSide},
                 CornerMark{body.topRight() + QPointF(-h, h), kCornerSide},
                 CornerMark{body.bottomLeft() + QPointF(h, -h), kCornerSide},
                 CornerMark{body.bottomRight() + QPointF(-h, -h), kCornerSide}};
    const qreal left = body.left() + kInset;
    p.qr = QRectF(body.right() - kInset - kQrSide, body.top(), kQrSide, kQrSide);
    // The heading and the name box share this width, which stops 12 points short of the QR code.
    const qreal headWidth = p.qr.left() - 12 - left;
    p.heading = QRectF(left, body.top(), headWidth, kHeadingHeight);
    p.nameBox = QRectF(left, body.top() + kNameTop, headWidth, kNameHeight);
    p.numberLabel = QRectF(left, body.top() + kNumberLabelTop, kDigitPitch * kStudentNumberDigits,
                           kDigitBoxTop - kNumberLabelTop);
    for (int d = 0; d < kStudentNumberDigits; ++d) {
        const qreal x = left + d * kDigitPitch;
        // The box is 1 point narrower than its column on each side, so neighbouring boxes stand 2
        // points apart.
        p.digitBoxes[size_t(d)] =
            QRectF(x + 1, body.top() + kDigitBoxTop, kDigitPitch - 2, kDigitBoxHeight);
        // Value 9 is centred at 140 + 9 * 13 = 257 below the body's top and ends at 262.5, clear
        // of the answers, which start at 280.
        for (int v = 0; v <= 9; ++v)
            p.studentNumber.push_back(
                {d, v, QPointF(x + kDigitPitch / 2, body.top() + kFirstDigitRow + v * kValuePitch),
                 kBubbleRadius});
    }
    const qreal besideNumber = left + kDigitPitch * kStudentNumberDigits + 24;
    p.instructions =
        QRectF(besideNumber, body.top() + kDigitBoxTop, body.right() - kInset - besideNumber, 60);
    return p;
}

} // namespace

std::optional<SheetGeometry> sheetGeometry(PaperSize paper, const std::vector<int>& responses,
                                           int layout)
{
    if (layout != 1)
        return std::nullopt;
    const PageFrame frame = pageFrame(paper);
    const QRectF& body = frame.body;
    const qreal left = body.left() + kInset;
    const qreal width = body.width() - 2 * kInset;
    const qreal columnWidth = kLabelWidth + kMostLetters * kLetterPitch;
    // The last column needs no gap after it, so one gap is added to the width before dividing. A
    // body 451 points wide leaves 403, and (403 + 8) / (92 + 8) gives 4 columns.
    const int columns = std::max(1, int((width + kColumnGap) / (columnWidth + kColumnGap)));
    const qreal top = body.top() + kAnswersTop;
    // Only whole rows count: a body 698 points high leaves 394 for answers, which at 14 a row
    // makes 28.
    const int rows = std::max(1, int((body.bottom() - kAnswersBottom - top) / kRowPitch));

    SheetGeometry geometry;
    geometry.layout = layout;
    geometry.page = frame.page;
    geometry.questionsPerPage = columns * rows;
    const int count = int(responses.size());
    // Rounds up: at 112 questions a page, 113 questions take (113 + 111) / 112 = 2 pages. An exam
    // without questions still gets one page.
    const int pages =
        std::max(1, (count + geometry.questionsPerPage - 1) / geometry.questionsPerPage);
    for (int page = 0; page < pages; ++page) {
        SheetPage p = pageFrameOf(body, page + 1);
        // Questions run down the first column, then the next.
        for (int slot = 0; slot < geometry.questionsPerPage; ++slot) {
            const int q = page * geometry.questionsPerPage + slot;
            if (q >= count)
                break;
            // With 28 rows, slot 30 falls in column 30 / 28 = 1 and row 30 % 28 = 2. Here y is the
            // centre of the row, which the label's box and the bubbles share.
            const qreal x = left + (slot / rows) * (columnWidth + kColumnGap);
            const qreal y = top + kRowPitch / 2 + (slot % rows) * kRowPitch;
            p.labels.push_back({q + 1, QRectF(x, y - kRowPitch / 2, kLabelWidth - 4, kRowPitch)});
            // Columns are only kMostLetters bubbles wide, so a larger count is cut to 5 and cannot
            // run into the next column; a negative one gives a label with no bubbles.
            const int letters = std::clamp(responses[size_t(q)], 0, kMostLetters);
            for (int l = 0; l < letters; ++l)
                p.answers.push_back(
                    {q + 1, QChar(u'A' + l),
                     QPointF(x + kLabelWidth + kLetterPitch / 2 + l * kLetterPitch, y),
                     kBubbleRadius});
        }
        geometry.pages.push_back(std::move(p));
    }
    return geometry;
}

} // namespace examora
