#include "core/interchange/piece_reader.h"

#include <algorithm>

namespace examora
{

PieceReader::PieceReader(PiecedFile& file, size_t ahead)
    : file_(file), ahead_(std::max<size_t>(1, ahead))
{
    // The thread that takes the pieces stores them meanwhile: it keeps a core of its own.
    // Pieces read in order take one thread, which runs them as they were started.
    const int cores = QThread::idealThreadCount();
    pool_.setMaxThreadCount(
        file_.inOrder() ? 1 : int(std::min<size_t>(ahead_, size_t(std::max(1, cores - 1)))));
    startMore();
}

PieceReader::~PieceReader()
{
    pool_.clear();
    pool_.waitForDone();
}

void PieceReader::startMore()
{
    while (reading_.size() < ahead_ && started_ < file_.pieceCount()) {
        auto done = std::make_shared<std::promise<FilePiece>>();
        reading_.push_back(done->get_future());
        pool_.start([this, done, piece = started_] {
            try {
                done->set_value(file_.read(piece));
            } catch (...) {
                done->set_exception(std::current_exception());
            }
        });
        ++started_;
    }
}

FilePiece PieceReader::next()
{
    std::future<FilePiece> first = std::move(reading_.front());
    reading_.pop_front();
    ++taken_;
    // The next pieces are read while this one waits and is stored.
    startMore();
    return first.get();
}

} // namespace examora
