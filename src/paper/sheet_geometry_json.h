#pragma once

#include "core/exams/exam_record.h"
#include "paper/paper_size.h"

#include <QByteArray>

namespace examora
{

// The sheet geometry of every version of an exam, for other tools, as JSON: the exam, the
// layout, the unit (points) and origin (the page's top-left corner, y downwards), the page size,
// and for each version ("A" ...) each page's corner marks (centre and side), QR code, name box,
// student number bubbles (digit 0 the leftmost, value, centre x and y, radius r) and answer
// bubbles (question, letter, x, y, r).
QByteArray sheetGeometryJson(const ExamRecord& exam, PaperSize paper);

} // namespace examora
