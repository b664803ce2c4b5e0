/*
 * Draws the versions of an exam from one seed. A single generator runs through the versions in
 * turn, so each shuffle depends on how many values were drawn before it. Adding, dropping or
 * reordering a draw changes the versions a recorded seed gives.
 */
#include "paper/exam_versions.h"

#include "core/exams/exam_question.h"
#include "core/store/question.h"

#include <numeric>

namespace examora
{

quint64 VersionDraw::below(quint64 n)
{
    // 2^64 mod n, computed in 64 bits: (2^64 - n) mod n.
    const quint64 rejected = (0 - n) % n;
    // For n = 3 the remainder is 1, so only x = 0 is drawn again and the other 2^64 - 1 values
    // split evenly into three.
    for (;;) {
        const quint64 x = engine_();
        if (x >= rejected)
            return x % n;
    }
}

std::vector<std::vector<PlacedQuestion>> drawVersions(const std::vector<ExamQuestion>& questions,
                                                      const VersionChoice& choice)
{
    VersionDraw draw(choice.seed);
    std::vector<QString> shown;
    shown.reserve(questions.size());
    for (const ExamQuestion& q : questions)
        shown.push_back(shownResponses(q));

    std::vector<std::vector<PlacedQuestion>> versions;
    versions.reserve(size_t(choice.versions));
    for (int v = 0; v < choice.versions; ++v) {
        std::vector<int> order(questions.size());
        std::iota(order.begin(), order.end(), 0);
        if (choice.shuffleQuestions)
            draw.shuffle(order);
        // A fresh copy, so each version shuffles the shown order and not the previous version's.
        std::vector<QString> responses = shown;
        if (choice.shuffleResponses) {
            for (size_t i = 0; i < questions.size(); ++i) {
                if (questions[i].type == kTrueFalse)
                    continue;
                std::vector<QChar> letters(responses[i].begin(), responses[i].end());
                draw.shuffle(letters);
                responses[i] = QString(letters.data(), qsizetype(letters.size()));
            }
        }
        auto& placed = versions.emplace_back();
        placed.reserve(order.size());
        for (const int item : order)
            placed.push_back(placeQuestion(item, questions[size_t(item)], responses[size_t(item)]));
    }
    return versions;
}

} // namespace examora
