// The selection against its steps taken one row at a time, on small random banks for many
// seeds: the candidates copied into TMP one by one in MODIFIED order, then each draw walking
// TMP to its k-th row, copying it to OUT_BIN and deleting it. What OUT_BIN and TMP hold, and the
// bank rows reported, must be the same whichever way the program gets there.
#include "bank.h"
#include "core/exam/create_outbin.h"
#include "core/store/database.h"
#include "scripted_platform.h"

#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <random>

using namespace examora;
using namespace examora::test;

namespace
{

// Builds a small random bank for a seed, lets create_outbin make a selection from it, then makes
// the same selection with stepByStep and compares the two. Both sides get the same choice and the
// same list of random numbers, so equal draws must give equal rows. They also write to the same
// OUT_BIN and TMP tables, so what create_outbin left there is read into lists before stepByStep
// clears it. The seed drives the bank, the choice and the numbers, and it is named when a
// comparison fails.
const char* const kFifteen = "QUESTION, ANSWER, RESPONSEA, RESPONSEB, RESPONSEC, RESPONSED, "
                             "RESPONSEE, EXPLANATION, CAT_KEY, QUESTION_TYPE, CHECK_A, CHECK_B, "
                             "CHECK_C, CHECK_D, CHECK_E";
// The fifteen columns without CAT_KEY. A drawn row reaches OUT_BIN through this list, so its
// CAT_KEY is not copied, while a selection without draws copies all fifteen.
const char* const kFourteen = "QUESTION, ANSWER, RESPONSEA, RESPONSEB, RESPONSEC, RESPONSED, "
                              "RESPONSEE, EXPLANATION, QUESTION_TYPE, CHECK_A, CHECK_B, CHECK_C, "
                              "CHECK_D, CHECK_E";
// Two names differ in case alone, so matching that ignores case would pick other rows. The
// apostrophe in the last would break SQL with the name pasted in.
const QStringList kNames{"Algebra", "algebra", "Geometry", "O'Brien"};

// Every row of a table in its natural order, each as one text of all its columns.
QStringList rowsOf(Database& db, const QString& table)
{
    QStringList rows;
    auto s = db.prepare("SELECT " + QString(kFifteen) + " FROM " + table + " ORDER BY rowid");
    while (s.step()) {
        QStringList values;
        // A null gets a text of its own, so a null and an empty string do not compare equal.
        for (int c = 0; c < s.columnCount(); ++c)
            values << (s.isNull(c) ? QStringLiteral("<null>") : s.column(c).toString());
        rows << values.join(" | ");
    }
    return rows;
}

// A bank of a few categories (names shared in other letters), a few questions with times that
// repeat or are missing, some marked.
void fillBank(Database& db, std::mt19937& make)
{
    db.execute("DELETE FROM QUESTIONS");
    db.execute("DELETE FROM CATEGORIES");
    std::vector<int> keys;
    // Both ends of an integer distribution are included. One to four categories draw from four
    // names, so a name can come up twice.
    const int categories = std::uniform_int_distribution(1, 4)(make);
    for (int c = 0; c < categories; ++c)
        keys.push_back(addCategory(db, kNames[std::uniform_int_distribution(0, 3)(make)]));
    const int questions = std::uniform_int_distribution(0, 14)(make);
    for (int i = 0; i < questions; ++i) {
        QVariantMap row = questionRow(QStringLiteral("Q%1").arg(i));
        // Seven outcomes for up to 14 questions make equal times common, and -1 leaves MODIFIED
        // null. Both cases put the rowid tie-break to use.
        const int minute = std::uniform_int_distribution(-1, 5)(make);
        row["MODIFIED"] =
            minute < 0 ? QVariant() : QVariant(QDateTime(QDate(2026, 3, 2), QTime(9, minute)));
        row["INCLUDE"] = std::bernoulli_distribution(0.6)(make) ? 1 : 0;
        if (std::bernoulli_distribution(0.2)(make))
            row["EXPLANATION"] = QVariant();
        addQuestion(db, keys[size_t(std::uniform_int_distribution(0, categories - 1)(make))], row);
    }
}

// The selection taken step by step, as the routine was first written: returns the bank rows
// of OUT_BIN in exam order.
std::vector<qint64> stepByStep(Database& db, const ExamChoice& choice, QList<double> randoms)
{
    db.execute("DELETE FROM TMP");
    db.execute("DELETE FROM OUT_BIN");
    const QString join = "FROM CATEGORIES INNER JOIN QUESTIONS ON CATEGORIES.KEY = "
                         "QUESTIONS.CAT_KEY ";
    QString sql;
    QVariantList values;
    const QString category = choice.useRandom ? choice.randomCategory : choice.selectedCategory;
    // A random choice ignores INCLUDE and, for the whole bank, reads QUESTIONS without the join.
    // The other choice takes just the marked questions, with the category as a further condition.
    if (choice.useRandom)
        sql = category == kAllCategories ? QString("FROM QUESTIONS ")
                                         : join + "WHERE CATEGORIES.CATEGORY = ? ";
    else
        sql = join + "WHERE QUESTIONS.INCLUDE = '1' " +
              (category == kAllCategories ? QString() : QString("AND CATEGORIES.CATEGORY = ? "));
    // The SQL holds one placeholder when a category is named and none for kAllCategories, and the
    // bound values must match that.
    if (category != kAllCategories)
        values << category;
    QStringList fifteen = QString(kFifteen).split(", ");
    for (QString& c : fifteen)
        c = "QUESTIONS." + c;
    // The rowid comes first as column 0, which puts the fifteen question columns at 1 to 15.
    // SQLite sorts null MODIFIED values before the dated ones, and the rowid settles equal times.
    auto candidates = db.prepare("SELECT QUESTIONS.rowid, " + fifteen.join(", ") + " " + sql +
                                 "ORDER BY QUESTIONS.MODIFIED, QUESTIONS.rowid");
    candidates.bind(values);
    std::vector<qint64> bankRows; // of each TMP row, by its place
    QString marks = "?";
    for (int i = 1; i < 15; ++i)
        marks += ", ?";
    while (candidates.step()) {
        bankRows.push_back(candidates.integer(0));
        QVariantList row;
        for (int c = 1; c <= 15; ++c)
            row << candidates.column(c);
        db.execute("INSERT INTO TMP (" + QString(kFifteen) + ") VALUES (" + marks + ")", row);
    }
    std::vector<qint64> exam;
    // Without a draw the exam keeps the candidate order, TMP keeps its rows and no random number
    // is used.
    if (!choice.useRandom && !choice.shuffle) {
        db.execute("INSERT INTO OUT_BIN (" + QString(kFifteen) + ") SELECT " + kFifteen +
                   " FROM TMP ORDER BY rowid");
        return bankRows;
    }
    const qint64 draws = choice.useRandom ? choice.questionCount : qint64(bankRows.size());
    for (qint64 d = 0; d < draws; ++d) {
        // One number is used up per draw, so the caller must pass at least as many numbers as
        // there are draws.
        const double r = randoms.takeFirst();
        const double remaining = double(bankRows.size());
        // For r from 0 up to but not including 1, k runs from 1 to the number of rows left. With 4
        // left and r = 0.6, 4 * 0.6 + 1 = 3.4 gives the third row.
        const qint64 k = qint64(std::floor(remaining * r + 1));
        auto walk = db.prepare("SELECT rowid FROM TMP ORDER BY rowid");
        // k counts places, not rowids, because deletions leave gaps: once rowid 2 of 1, 2, 3 is
        // gone, k = 2 lands on rowid 3.
        for (qint64 step = 0; step < k; ++step)
            walk.step();
        const qint64 at = walk.integer(0);
        db.execute("INSERT INTO OUT_BIN (" + QString(kFourteen) + ") SELECT " + kFourteen +
                       " FROM TMP WHERE rowid = ?",
                   {at});
        db.execute("DELETE FROM TMP WHERE rowid = ?", {at});
        // bankRows must lose the same place as TMP, or later draws would report the wrong
        // question.
        exam.push_back(bankRows[size_t(k - 1)]);
        bankRows.erase(bankRows.begin() + (k - 1));
    }
    return exam;
}

} // namespace

class TestSelectionSteps : public QObject
{
    Q_OBJECT

private slots:
    void sameAsStepByStep()
    {
        QTemporaryDir folder;
        makeDataFile(folder.path());
        auto db = openBank(folder.path());
        int compared = 0;
        for (unsigned seed = 1; seed <= 300; ++seed) {
            std::mt19937 make(seed);
            {
                Database::Transaction tx(*db);
                fillBank(*db, make);
                tx.commit();
            }
            ExamChoice choice;
            choice.useRandom = std::bernoulli_distribution(0.5)(make);
            choice.useSelected = !choice.useRandom;
            const QString category = std::bernoulli_distribution(0.3)(make)
                                         ? kAllCategories
                                         : kNames[std::uniform_int_distribution(0, 3)(make)];
            choice.randomCategory = choice.selectedCategory = category;
            choice.shuffle = std::bernoulli_distribution(0.5)(make);
            // Counts the candidates under the same conditions that stepByStep selects by. The
            // count bounds questionCount and sets how many numbers are made, which is enough for a
            // full shuffle too.
            const int candidates =
                choice.useRandom
                    ? (category == kAllCategories
                           ? countOf(*db, "SELECT * FROM QUESTIONS")
                           : countOf(*db,
                                     "SELECT * FROM CATEGORIES JOIN QUESTIONS ON KEY = CAT_KEY "
                                     "WHERE CATEGORY = ?",
                                     {category}))
                    : countOf(*db,
                              "SELECT * FROM CATEGORIES JOIN QUESTIONS ON KEY = CAT_KEY WHERE "
                              "INCLUDE = '1'" +
                                  QString(category == kAllCategories ? "" : " AND CATEGORY = ?"),
                              category == kAllCategories ? QVariantList{} : QVariantList{category});
            // An empty selection would also give the distribution below a range from 1 to 0, which
            // is undefined.
            if (candidates == 0)
                continue; // the failure without candidates has tests of its own
            choice.questionCount = std::uniform_int_distribution(1, candidates)(make);
            QList<double> randoms;
            for (int i = 0; i < candidates; ++i)
                randoms << std::uniform_real_distribution(0.0, 1.0)(make);

            ScriptedRandom random;
            random.values = randoms;
            const SelectionReport report = create_outbin(*db, random, choice);
            QVERIFY2(!report.error, qPrintable(QStringLiteral("seed %1").arg(seed)));
            const QStringList outBin = rowsOf(*db, "OUT_BIN");
            const QStringList tmp = rowsOf(*db, "TMP");

            Database::Transaction tx(*db);
            const std::vector<qint64> exam = stepByStep(*db, choice, randoms);
            const QByteArray where = QStringLiteral("seed %1").arg(seed).toUtf8();
            QVERIFY2(outBin == rowsOf(*db, "OUT_BIN"), where.constData());
            QVERIFY2(tmp == rowsOf(*db, "TMP"), where.constData());
            // The compared texts carry no bank rowid, so the ids and their order need a check of
            // their own.
            QVERIFY2(report.questionIds == exam, where.constData());
            tx.commit();
            ++compared;
        }
        // Seeds without candidates are skipped, so this catches a run that compared too few of the
        // 300 to mean much.
        QVERIFY(compared > 150);
    }
};

QTEST_GUILESS_MAIN(TestSelectionSteps)
#include "tst_selection_steps.moc"
