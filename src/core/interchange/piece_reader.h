#pragma once

#include "core/interchange/read_file.h"

#include <QThreadPool>
#include <deque>
#include <future>

namespace examora
{

// Reads the pieces of a file on a pool of Qt's threads and hands them over in the file's order.
// At most `ahead` pieces are being read or wait to be taken at any moment, so a long file
// never lies parsed in memory as a whole. A piece's fault reaches the caller when that piece is
// taken, after every piece before it.
class PieceReader
{
public:
    static constexpr size_t kPiecesAhead = 8;

    explicit PieceReader(PiecedFile& file, size_t ahead = kPiecesAhead);
    // Drops the pieces not started and waits for those being read.
    ~PieceReader();
    PieceReader(const PieceReader&) = delete;
    PieceReader& operator=(const PieceReader&) = delete;

    bool atEnd() const { return taken_ == file_.pieceCount(); }
    // The next piece, once it is read; throws what reading it threw.
    FilePiece next();

private:
    void startMore();

    PiecedFile& file_;
    size_t ahead_;
    size_t started_ = 0;
    size_t taken_ = 0;
    std::deque<std::future<FilePiece>> reading_;
    QThreadPool pool_;
};

} // namespace examora
