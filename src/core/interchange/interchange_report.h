#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace examora
{

// What became of one question (or one category) of an import or an export.
enum class Fate {
    AsItStands,    // went in or out as the file or the bank holds it
    Adapted,       // went in or out changed by a stated rule; the notes say how
    Skipped,       // left out; the notes say why
    AlreadyInBank, // an import's question that its category holds already: not added again
};

struct ReportLine {
    QString place;   // where it is: "line 12", "question 3 of "Algebra""
    QString subject; // what it is: the question's name or text, a category's name
    Fate fate = Fate::AsItStands;
    QStringList notes; // each adaptation, or the reason for skipping
    QString category;  // the category it went into or came from
    // A line about a category itself (its description, its title): counted apart from the
    // questions, and always a loss.
    bool aboutCategory = false;
};

// Where the lines of a report written out as it goes are handed.
using ReportSink = std::function<void(const ReportLine&)>;

// The account of one import or export: every question with what happened to it.
struct InterchangeReport {
    bool importing = true;
    QString file;
    std::vector<ReportLine> lines;
    bool cancelled = false;
    // When set, each line added goes here as it is made instead of into `lines`, and only its
    // fate is kept: the report of a long file is written out as it goes.
    ReportSink sink;

    void add(ReportLine line);
    // A line as text() shows it, without its line break.
    QString lineText(const ReportLine& line) const;

    // How many questions met the fate (lines about categories not counted).
    int count(Fate fate) const;
    int categoryLines() const;
    // The command line's exit code: 0 when every question went as it stands (or was in the bank
    // already), 1 when something was adapted or skipped, a question or a category. (Errors,
    // which end a run before any report, give 2.)
    int exitCode() const;
    // One line per question and a closing summary, for the report window and standard error.
    QString text() const;
    QString summary() const;

    // The fates of the lines handed to the sink, by Fate, and how many were about categories
    // (kept by add()).
    std::array<int, 4> sunk{};
    int sunkCategories = 0;
};

// The subject of a report line made from a text: its first line, without markup, at most 60
// characters.
QString subjectOf(const QString& text);

} // namespace examora
