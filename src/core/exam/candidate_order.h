#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace examora
{

// The bank rows of a selection's candidates with their MODIFIED, noted in whatever order they
// are read, and put in the candidates' order on request: ascending MODIFIED as SQLite's BINARY
// collation compares it, a question without one first, then ascending row id.
class CandidateOrder
{
public:
    void add(qint64 id, std::optional<QByteArrayView> modified);
    std::size_t count() const { return rows_.size(); }

    // Every bank row in the candidates' order.
    std::vector<qint64> all() const;

    // The bank rows at the given positions of the candidates' order, in the order the
    // positions are given (each below count(), none twice). Only those places are sorted out:
    // a few positions among a million rows cost a few passes over them, not a sort.
    std::vector<qint64> at(const std::vector<std::size_t>& positions);

private:
    struct Row {
        qint64 id;
        std::size_t at;
        int length;
        bool none;
    };
    bool less(const Row& a, const Row& b) const;
    void place(std::size_t first, std::size_t last, const std::size_t* from, const std::size_t* to);

    std::vector<Row> rows_;
    std::string times_; // every MODIFIED one after the other
};

} // namespace examora
