#pragma once

// Exams placed straight into OUT_BIN, for the page tests, the browser pages and the benchmark.

#include "bank.h"
#include "core/store/question.h"

#include <QList>
#include <QVariantMap>
#include <vector>

namespace examora::test
{

// Adds the rows to OUT_BIN in the order given, in one transaction so that large exams are quick
// to build; columns mapped to a null QVariant are left without a value.
inline void fillOutBin(Database& db, const QList<QVariantMap>& rows)
{
    Database::Transaction t(db);
    for (const QVariantMap& row : rows)
        addQuestion(db, 0, row, QStringLiteral("OUT_BIN"));
    t.commit();
}

// A question value holding the row's columns; a column mapped to a null QVariant, or left out,
// has no value (a flag left out is 0).
inline Question questionOf(const QVariantMap& row)
{
    const auto text = [&](const char* column) -> Text {
        const QVariant v = row.value(QLatin1String(column));
        return v.isNull() ? Text() : Text(v.toString());
    };
    Question q;
    q.question = text("QUESTION");
    q.answer = text("ANSWER");
    for (int i = 0; i < 5; ++i) {
        const QString letter(responseLetter(i));
        const QVariant r = row.value(QStringLiteral("RESPONSE") + letter);
        q.responses[size_t(i)] = r.isNull() ? Text() : Text(r.toString());
        q.checks[size_t(i)] = row.value(QStringLiteral("CHECK_") + letter).toInt();
    }
    q.explanation = text("EXPLANATION");
    q.type = text("QUESTION_TYPE");
    return q;
}

inline std::vector<Question> examOf(const QList<QVariantMap>& rows)
{
    std::vector<Question> exam;
    for (const QVariantMap& row : rows)
        exam.push_back(questionOf(row));
    return exam;
}

// One True/False question without explanation, one Multiple Choice question with blank
// responses D and E, one Multiple Answer question with a blank response C.
inline QList<QVariantMap> sampleQuiz()
{
    QVariantMap tf = questionRow("Water boils at 100 degrees Celsius at sea level.", "TF", "A");
    tf["EXPLANATION"] = QVariant();
    QVariantMap mc = questionRow("Which number is prime?", "MC", "C");
    mc["RESPONSEA"] = "4";
    mc["RESPONSEB"] = "6";
    mc["RESPONSEC"] = "7";
    mc["RESPONSED"] = "   ";
    mc["RESPONSEE"] = QVariant();
    mc["EXPLANATION"] = "7 has no divisors but 1 and itself.";
    QVariantMap ma = questionRow("Which numbers are even?", "MA", "AD");
    ma["RESPONSEA"] = "2";
    ma["RESPONSEB"] = "3";
    ma["RESPONSEC"] = "";
    ma["RESPONSED"] = "8";
    ma["RESPONSEE"] = "9";
    ma["EXPLANATION"] = "Even numbers divide by 2.";
    return {tf, mc, ma};
}

// `count` Multiple Choice questions "Question n" whose answer is A.
inline QList<QVariantMap> numberedQuiz(int count)
{
    QList<QVariantMap> rows;
    for (int n = 1; n <= count; ++n)
        rows << questionRow(QStringLiteral("Question %1").arg(n), "MC", "A");
    return rows;
}

} // namespace examora::test
