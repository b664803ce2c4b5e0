#pragma once

#include "paper/paper_size.h"

#include <QRectF>
#include <QSizeF>

namespace examora
{

// One inch on every side of every page of a paper exam, in points.
constexpr qreal kMargin = 72.0;

// Where a paper document's page puts things, in points from the page's top-left corner.
struct PageFrame {
    QSizeF page;    // the whole sheet of paper
    QRectF body;    // inside the one-inch margins: nothing is drawn outside it
    QRectF content; // the body less the running head above and the page number below
};

PageFrame pageFrame(PaperSize paper);

// How much of the body the running head and the foot take.
constexpr qreal kHeadHeight = 24.0;
constexpr qreal kFootHeight = 20.0;

} // namespace examora
