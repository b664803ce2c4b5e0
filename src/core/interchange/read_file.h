#pragma once

#include "core/interchange/read_question.h"

namespace examora
{

// What a reader found in a file: its questions in the file's order, and lines about anything
// else it could not keep (a category's description).
struct ReadFile {
    std::vector<ReadQuestion> questions;
    std::vector<ReportLine> others;
};

} // namespace examora
