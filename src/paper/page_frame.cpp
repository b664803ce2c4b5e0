/*
 * Takes the margins off the paper size to get the body, then the head and foot to get the content.
 */
#include "paper/page_frame.h"

namespace examora
{

PageFrame pageFrame(PaperSize paper)
{
    PageFrame frame;
    frame.page = pointsOf(paper);
    frame.body = QRectF(kMargin, kMargin, frame.page.width() - 2 * kMargin,
                        frame.page.height() - 2 * kMargin);
    frame.content = frame.body.adjusted(0, kHeadHeight, 0, -kFootHeight);
    return frame;
}

} // namespace examora
