#pragma once

#include "core/interchange/interchange_report.h"
#include "core/store/category.h"
#include "core/store/question.h"

#include <optional>
#include <vector>

namespace examora
{

// One question as a reader found it in a file: the whole row it becomes (category not yet
// known), or none when it is skipped, with the notes of what was changed or why it was left out.
struct ReadQuestion {
    QString place;    // "line 12"
    QString name;     // the file's name for the question, else the start of its text
    QString category; // the category the file puts it in; empty when the file names none
    Category details; // title, author and course the file gives that category (CSV)
    std::optional<Question> question;
    QStringList notes;

    // Leaves the question out for `reason`; earlier notes no longer matter.
    void skip(const QString& reason)
    {
        question.reset();
        notes = QStringList{reason};
    }
    Fate fate() const
    {
        return !question ? Fate::Skipped : notes.isEmpty() ? Fate::AsItStands : Fate::Adapted;
    }
};

} // namespace examora
