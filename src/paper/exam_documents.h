#pragma once

#include "core/exams/exam_record.h"
#include "paper/paper_document.h"

#include <optional>

namespace examora
{

// The documents of one paper exam, laid out from its record: the test (every version, each
// from a new page), the answer key (each version's key, then the marking grid) and, when the
// exam has sheets, the answer sheets. They share their laid texts: a question is laid out once
// for all its versions.
struct PaperDocuments {
    PaperDocument test;
    PaperDocument key;
    std::optional<PaperDocument> sheets;
};

// `instructions` head every version of the test; the record gives the rest (its title, its
// versions, its sheets).
PaperDocuments prepareDocuments(const ExamRecord& exam, const QString& instructions,
                                PaperSize paper);

// The running head of a page: "Version B", and its foot "page 2 of 4".
QString versionCaption(int version);
QString pageCaption(int page, int pages);

} // namespace examora
