/*
 * Turns a bank question into the form an exam keeps and works out the letters of its responses.
 * Correct responses are held in bank letters; placing a question translates them by position, so
 * each version's key follows from its response order alone.
 */
#include "core/exams/exam_question.h"

#include "core/store/value.h"

namespace examora
{

ExamQuestion examQuestion(const Question& q, std::optional<qint64> bankId)
{
    ExamQuestion given;
    given.bankId = bankId;
    given.type = orEmpty(q.type);
    given.question = orEmpty(q.question);
    for (size_t r = 0; r < q.responses.size(); ++r) {
        given.responses[r] = orEmpty(q.responses[r]);
        if (q.isCorrect(int(r)) && !isBlank(given.responses[r]))
            given.answer += responseLetter(int(r));
    }
    given.explanation = orEmpty(q.explanation);
    return given;
}

QString shownResponses(const ExamQuestion& question)
{
    QString letters;
    for (int r = 0; r < int(question.responses.size()); ++r)
        if (r < 2 || !isBlank(question.responses[size_t(r)]))
            letters += responseLetter(r);
    return letters;
}

PlacedQuestion placeQuestion(int item, const ExamQuestion& question, const QString& responseOrder)
{
    PlacedQuestion placed{item, responseOrder, {}};
    // With the order "CAB" and the answer "AC", C in place 0 gives A and A in place 1 gives B:
    // "AB". Walking in printed order keeps the letters sorted.
    for (qsizetype p = 0; p < responseOrder.size(); ++p)
        if (question.answer.contains(responseOrder[p]))
            placed.answer += responseLetter(int(p));
    return placed;
}

QString listedLetters(const QString& letters)
{
    QString listed;
    for (const QChar letter : letters) {
        if (!listed.isEmpty())
            listed += QStringLiteral(", ");
        listed += letter;
    }
    return listed;
}

} // namespace examora
