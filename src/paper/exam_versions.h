#pragma once

#include "core/exams/exam_record.h"

#include <QtGlobal>
#include <random>
#include <vector>

namespace examora
{

// The draw that orders a paper exam's versions: std::mt19937_64, whose output the C++ standard
// fixes for a given seed, read raw, 64 bits at a time. The standard's distributions and
// std::shuffle are never used: their results differ between libraries, and the same seed must
// give the same versions on every machine.
class VersionDraw
{
public:
    explicit VersionDraw(quint64 seed) : engine_(seed) {}

    // A whole number 0 <= j < n (n >= 1), every one equally likely: a raw value x is taken
    // when x >= 2^64 mod n, which leaves a run of values that is a whole multiple of n, and
    // then j = x mod n; a value below is drawn again.
    quint64 below(quint64 n);

    // Fisher-Yates: for i from the last position down to 1, swap position i with position
    // below(i + 1).
    template <typename T> void shuffle(std::vector<T>& items)
    {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[std::size_t(below(quint64(i)))]);
    }

private:
    std::mt19937_64 engine_;
};

// How the versions of a paper exam are ordered.
struct VersionChoice {
    int versions = 1;             // 1 to 26: A, B, C ...
    bool shuffleQuestions = true; // each version its own question order
    bool shuffleResponses = true; // each version its own response order (True/False kept)
    quint64 seed = 0;
};

// Every version of an exam of `questions` (in bank-key order): for version A, then B, and so
// on, one draw seeded with choice.seed gives first the question order (when shuffled), then,
// for each question in bank-key order, the order of its responses (when shuffled; a True/False
// question always keeps True before False). Responses are the ones the exam shows, lettered
// after the shuffle.
std::vector<std::vector<PlacedQuestion>> drawVersions(const std::vector<ExamQuestion>& questions,
                                                      const VersionChoice& choice);

} // namespace examora
