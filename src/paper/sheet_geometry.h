#pragma once

#include "paper/paper_size.h"

#include <QChar>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <array>
#include <optional>
#include <vector>

namespace examora
{

// The answer sheet, as one table of values: where everything on it is, in points (1/72 inch)
// from the page's top-left corner, y growing downwards. The sheets are drawn from it and read
// back from it; a change to the sheet is a change here, under a new layout number, and the
// numbers of layouts already printed keep giving the geometry they gave.

// The layout this program prints; the QR code of every sheet names it.
constexpr int kSheetLayout = 1;
// The student number: this many digits, each a column of bubbles 0 to 9.
constexpr int kStudentNumberDigits = 8;

// A filled black square near a corner of the one-inch margins, for a reader to find the page.
struct CornerMark {
    QPointF centre;
    qreal side;
};

// One bubble of the student number: the digit's place (0 the leftmost) and the value it marks.
struct DigitBubble {
    int digit;
    int value;
    QPointF centre;
    qreal radius;
};

// One bubble of an answer row: the question's number in its version (1, 2, 3 ...) and the
// response's letter as that version prints it.
struct AnswerBubble {
    int question;
    QChar letter;
    QPointF centre;
    qreal radius;
};

// Where a question's number is printed, right-aligned in the box, left of its row of bubbles.
struct RowLabel {
    int question;
    QRectF box;
};

// One page of a student's sheet. Every page has the corner marks, the QR code, the name box and
// the student number; the answers of a long exam go on as many pages as they need.
struct SheetPage {
    int page = 1;                        // 1, 2 ...
    std::array<CornerMark, 4> corners{}; // top-left, top-right, bottom-left, bottom-right
    QRectF qr;                           // the QR code's square (sheet_code.h: what it holds)
    QRectF heading;                      // the title, the version and the page, as text
    QRectF nameBox;                      // where the student writes the name
    QRectF numberLabel;                  // "Student number" above the digit boxes
    std::array<QRectF, kStudentNumberDigits> digitBoxes{}; // a box above each digit's column
    std::vector<DigitBubble> studentNumber;                // digit by digit, values 0 to 9
    QRectF instructions;                                   // how to fill the bubbles, as text
    std::vector<RowLabel> labels;
    std::vector<AnswerBubble> answers; // question by question, letters in order
};

struct SheetGeometry {
    int layout = kSheetLayout;
    QSizeF page; // the paper, in points
    int questionsPerPage = 0;
    std::vector<SheetPage> pages;
};

// The sheet of one version of an exam on `paper`: responses[i] is how many responses its
// question i + 1 shows (2 to 5; the row has bubbles A up to that letter). None for a layout
// this program does not know.
std::optional<SheetGeometry> sheetGeometry(PaperSize paper, const std::vector<int>& responses,
                                           int layout = kSheetLayout);

} // namespace examora
