#pragma once

#include "core/error.h"
#include "core/interchange/read_question.h"

#include <memory>

namespace examora
{

// A question of a file, or a switch to another category for the questions after it (Moodle
// XML's category questions).
struct QuizItem {
    bool switchesCategory = false;
    QString category;
    ReadQuestion question;
};

// What a reader found in one piece of a file: its items in the file's order, and lines about
// anything else it could not keep (a category's description).
struct FilePiece {
    std::vector<QuizItem> items;
    std::vector<ReportLine> others;
};

// A file cut into pieces that are read each on its own, on any thread, each once (unless it
// says they must be read in order). A reader
// finds the pieces in a quick pass over the file; the questions are read piece by piece.
class PiecedFile
{
public:
    virtual ~PiecedFile() = default;
    virtual size_t pieceCount() const = 0;
    // How many questions the file holds (category switches not counted).
    virtual size_t questionCount() const = 0;
    virtual FilePiece read(size_t piece) = 0;
    // Whether the pieces must be read one after another, in order (one reader goes through
    // the file).
    virtual bool inOrder() const { return false; }
    // The error to report when reading a piece threw `error`: the first fault of the file.
    virtual Error faultOf(const Error& error) { return error; }
};

// A file read in one go, as one piece.
class WholeFile : public PiecedFile
{
public:
    explicit WholeFile(FilePiece piece) : piece_(std::move(piece))
    {
        for (const QuizItem& item : piece_.items)
            questions_ += item.switchesCategory ? 0 : 1;
    }
    size_t pieceCount() const override { return 1; }
    size_t questionCount() const override { return questions_; }
    FilePiece read(size_t) override { return std::move(piece_); }

private:
    FilePiece piece_;
    size_t questions_ = 0;
};

} // namespace examora
