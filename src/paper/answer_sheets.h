#pragma once

#include "core/exams/exam_record.h"
#include "paper/paper_document.h"
#include "paper/sheet_geometry.h"

namespace examora
{

// How many responses each question of a version shows, in its printed order: what its sheet's
// answer rows need.
std::vector<int> responseCounts(const std::vector<PlacedQuestion>& version);

// The answer sheets of an exam: for each version, exam.sheetsPerVersion copies of the
// version's sheet (one page a student, or more for a long exam), drawn from the sheet geometry
// table: the corner marks, the QR code (sheet_code.h), the title and version, the name box, the
// student number's digit boxes and bubbles, and a row of bubbles per question with only the
// letters that question has.
PaperDocument sheetDocument(const ExamRecord& exam, PaperSize paper,
                            std::shared_ptr<LaidText> text);

} // namespace examora
