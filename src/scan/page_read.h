#pragma once

#include "paper/sheet_code.h"

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

namespace examora
{

// How a bubble reads: filled, empty, or doubtful (too dark to be empty and too light to be
// filled, next to the page's own marks). The program never decides a doubtful bubble.
enum class BubbleMark { Empty, Filled, Doubtful };

struct BubbleRead {
    double fill = 0; // how dark inside the circle: 0 paper, 1 the ink of the corner marks
    BubbleMark mark = BubbleMark::Empty;
};

// Why a page could not be read as an answer sheet.
enum class PageTrouble {
    None,
    Damaged,       // the file cannot be read, or the page cannot be drawn
    NoMarks,       // no four corner marks: a blank page, or not an answer sheet at all
    NoCode,        // marks, but no code that can be read
    NotASheet,     // a code, but not one of this program's answer sheets
    Incomplete,    // a sheet of several pages without all of them
    OtherExam,     // a sheet of an exam this bank has not recorded
    UnknownLayout, // a sheet laid out as this program does not know, or a version it lacks
};

// One page of a scan, read: where it came from and, when it is an answer sheet, its code and
// every bubble of its layout in the order of the sheet geometry table (SheetPage).
struct PageRead {
    QString file;
    int page = 1; // of the file, from 1
    PageTrouble trouble = PageTrouble::None;
    QString reason; // why, for a page in trouble
    std::optional<SheetCode> code;
    std::vector<BubbleRead> digits;  // SheetPage::studentNumber's order
    std::vector<BubbleRead> answers; // SheetPage::answers' order
    QImage nameBox;                  // the name as written
    // The page as read: straightened to the sheet (kPictureScale pixels a point) when it is a
    // sheet, else the page as found, smaller; kept for the pages that need a look.
    QImage picture;

    bool doubtful() const;
};

// Pixels a point of a straightened page's picture.
constexpr double kPictureScale = 2.0;

// "class.pdf, page 3"; only the file's name.
QString originOf(const QString& file, int page);

} // namespace examora
