/*
 * Fills a category with questions whose type, number of responses and right letters all follow
 * from the question's number, so a test can work out what to expect without reading the bank.
 */
#include "paper_bank.h"

#include "bank.h"

namespace examora::test
{

QString questionToken(int i)
{
    // Padded to three digits, so that up to 999 no token is the beginning of another, as "Q1"
    // would be of "Q10".
    return QStringLiteral("Q%1").arg(i, 3, 10, QLatin1Char('0'));
}

void addPaperQuestions(Database& db, int key, int count, int first)
{
    Database::Transaction tx(db);
    for (int i = first; i < first + count; ++i) {
        const QString token = questionToken(i);
        // Taken from the number, not from the place in this call: with first 6 the run starts at
        // kind 1, Multiple Answer.
        const int kind = (i - 1) % 4;
        const QString type = kind == 1   ? QStringLiteral("MA")
                             : kind == 2 ? QStringLiteral("TF")
                                         : QStringLiteral("MC");
        const int responses = kind == 0 ? 5 : kind == 1 ? 4 : kind == 2 ? 2 : 3;
        // The right ones: the second for MC, the first and third for MA, False for TF.
        QString answer = kind == 1 ? QStringLiteral("AC") : QStringLiteral("B");
        QVariantMap row =
            questionRow(token + QStringLiteral(" asks something of the class?"), type, answer);
        // Goes through all five, since questionRow() has filled them: those past the count must be
        // emptied.
        for (int r = 0; r < 5; ++r) {
            const QChar letter(u'A' + r);
            QString text;
            if (type == QStringLiteral("TF"))
                text = r == 0   ? QStringLiteral("True")
                       : r == 1 ? QStringLiteral("False")
                                : QString();
            else if (r < responses)
                text = token +
                       (answer.contains(letter) ? QStringLiteral(" right ")
                                                : QStringLiteral(" wrong ")) +
                       QString(letter).toLower();
            row[QStringLiteral("RESPONSE") + letter] = text;
        }
        row["EXPLANATION"] = token + QStringLiteral(" explained.");
        addQuestion(db, key, row);
    }
    tx.commit();
}

} // namespace examora::test
