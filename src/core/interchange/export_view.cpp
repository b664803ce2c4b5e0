/*
 * Turns a stored question into the simpler shape that some export formats share, and puts each
 * mismatch it settles on the way into the caller's notes. True/False questions take a short path
 * with two fixed responses; the others have their filled responses collected and, for a single
 * choice, cut down to one correct one. The share functions work apart from this, from a count
 * alone.
 */
#include "core/interchange/export_view.h"

namespace examora
{

int ExportedQuestion::correctCount() const
{
    int n = 0;
    for (const Response& r : responses)
        n += r.correct ? 1 : 0;
    return n;
}

// Appends to `notes` without clearing it, and leaves the stored question untouched: corrections
// are made on the view.
ExportedQuestion exportView(const Question& question, QStringList& notes)
{
    ExportedQuestion view;
    view.text = orEmpty(question.question);
    view.explanation = orEmpty(question.explanation);
    const QString type = orEmpty(question.type);
    if (type == kTrueFalse) {
        view.kind = ExportedQuestion::Kind::TrueFalse;
        const QString a = orEmpty(question.responses[0]);
        const QString b = orEmpty(question.responses[1]);
        if (a.compare(QLatin1String("True"), Qt::CaseInsensitive) != 0 ||
            b.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0)
            notes << QStringLiteral("its responses \"%1\" and \"%2\" are written as True and False")
                         .arg(a, b);
        // The flags go by position, not by text, and the responses after the second are not looked
        // at.
        view.responses = {{QLatin1Char('A'), QStringLiteral("True"), question.isCorrect(0)},
                          {QLatin1Char('B'), QStringLiteral("False"), question.isCorrect(1)}};
        if (view.correctCount() != 1)
            notes << (view.correctCount() == 0
                          ? QStringLiteral("it has no correct response")
                          : QStringLiteral("both True and False are marked correct: True is "
                                           "written as the answer"));
        // Cleared only after the note above, which needs to see the count of 2.
        if (view.correctCount() == 2)
            view.responses[1].correct = false;
        return view;
    }

    if (type == kMultipleAnswer) {
        view.kind = ExportedQuestion::Kind::MultipleChoice;
    } else {
        view.kind = ExportedQuestion::Kind::SingleChoice;
        if (type != kMultipleChoice)
            notes << QStringLiteral("its type \"%1\" is none of TF, MC and MA: it is written as "
                                    "Multiple Choice")
                         .arg(type);
    }
    view.responses.reserve(5);
    QStringList gaps;
    for (int i = 0; i < 5; ++i) {
        const QString text = orEmpty(question.responses[size_t(i)]);
        if (text.isEmpty()) {
            // E is never a gap, as nothing can follow it. Gaps are noted only when a filled
            // response comes later: with A and C filled, B is noted at C, while the empty D is
            // collected and then dropped.
            if (i < 4)
                gaps << QString(responseLetter(i));
            continue;
        }
        // An empty response before this one: the letters after it move up.
        if (!gaps.isEmpty()) {
            notes << QStringLiteral("its empty response %1 is left out: the responses after it "
                                    "move up")
                         .arg(gaps.join(QStringLiteral(", ")));
            gaps.clear();
        }
        // The stored letter is kept, so C stays C here even when it is the second entry.
        view.responses.push_back({responseLetter(i), text, question.isCorrect(i)});
    }
    // A correct flag on an empty response has nothing to be written with.
    for (int i = 0; i < 5; ++i)
        if (question.isCorrect(i) && orEmpty(question.responses[size_t(i)]).isEmpty())
            notes << QStringLiteral("response %1 is marked correct but has no text")
                         .arg(responseLetter(i));
    // Counts only the responses kept in the view, so a question whose one correct flag sits on an
    // empty response gets this note as well as the one above.
    if (view.correctCount() == 0)
        notes << QStringLiteral("it has no correct response");
    if (view.kind == ExportedQuestion::Kind::SingleChoice && view.correctCount() > 1) {
        notes << QStringLiteral("a Multiple Choice question with %1 correct responses: only the "
                                "first is written as correct")
                     .arg(view.correctCount());
        // With B and D correct, B stays and D is cleared. The flag must be tested before `first`
        // changes, or the first correct response would clear itself.
        bool first = true;
        for (auto& r : view.responses) {
            if (r.correct && !first)
                r.correct = false;
            if (r.correct)
                first = false;
        }
    }
    return view;
}

namespace
{

QString share(double total, int count)
{
    // A count of 0 gives "0" instead of a division by zero. Three correct responses give 33.33333
    // each, four give 25.
    return count == 0 ? QStringLiteral("0") : QString::number(total / count, 'g', 7);
}

} // namespace

QString correctShare(int correctCount)
{
    return share(100.0, correctCount);
}

QString wrongShare(int wrongCount)
{
    return share(-100.0, wrongCount);
}

} // namespace examora
