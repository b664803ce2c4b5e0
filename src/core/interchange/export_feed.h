#pragma once

#include "core/store/category.h"
#include "core/store/question.h"

#include <QStringList>
#include <vector>

namespace examora
{

// One category of an export and how many of its questions go out.
struct ExportSection {
    Category category;
    qint64 questions = 0;
};

// The questions of an export, handed to its writer one at a time in the file's order, so that
// a bank of any size goes out without lying in memory as a whole. The writer asks for exactly
// each section's number of questions, section by section, and adds a note for each way the
// file will differ from the bank.
class ExportFeed
{
public:
    virtual ~ExportFeed() = default;
    virtual const std::vector<ExportSection>& sections() const = 0;
    // The next question; valid until the next call.
    virtual const Question& next() = 0;
    // The notes of the question last handed out.
    virtual QStringList& notes() = 0;
};

} // namespace examora
