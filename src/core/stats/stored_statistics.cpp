/*
 * Reads recorded exams and their results from the database and hands them to analyseExam, for one
 * exam, for a category or for one bank question. Each of these three entry points opens a
 * transaction first, so that the bank's rows, the exam and its answers come from one state of the
 * data. The category and question paths first pick the exams that used the wanted bank rows, then
 * analyse each exam whole and narrow the items afterwards.
 */
#include "core/stats/stored_statistics.h"

#include "core/error.h"
#include "core/exams/exam_record_repository.h"
#include "core/store/database.h"

#include <QSet>

namespace examora
{

namespace
{

// Collects the first column of the query as a set of row keys. A null `value` means the SQL has no
// parameter to bind.
QSet<qint64> bankRows(Database& store, const QString& sql, const QString& value = {})
{
    auto rows = store.prepare(sql);
    if (!value.isNull())
        rows.bindText(1, value);
    QSet<qint64> keys;
    while (rows.step())
        keys.insert(rows.integer(0));
    return keys;
}

QSet<qint64> allBankRows(Database& store)
{
    return bankRows(store, QStringLiteral("SELECT rowid FROM QUESTIONS"));
}

// An answer as stored: the few texts that most answers are ("", "A" ... "E") shared, not made
// again for each of a large exam's answers.
QString answerText(QByteArrayView stored)
{
    static const QString kCommon[] = {QString(),           QStringLiteral("A"),
                                      QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("D"), QStringLiteral("E")};
    if (stored.isEmpty())
        return kCommon[0];
    // The letter gives the index, one past the empty text: "C" is 'C' - 'A' + 1 = 3.
    if (stored.size() == 1 && stored[0] >= 'A' && stored[0] <= 'E')
        return kCommon[stored[0] - 'A' + 1];
    return QString::fromUtf8(stored);
}

// What the figures need of an exam's results (version, time stamp and answers), in the order
// they were stored, read in two statements: a large exam has thousands of results. The answers
// come in key order straight from their primary key (a join ordered by key would sort them all).
std::vector<ExamResult> resultsToAnalyse(Database& store, const QString& id)
{
    std::vector<ExamResult> results;
    auto rows = store.prepare(QStringLiteral("SELECT RESULT_KEY, VERSION, TAKEN FROM EXAM_RESULTS "
                                             "WHERE EXAM_ID = ? ORDER BY RESULT_KEY"));
    rows.bindText(1, id);
    while (rows.step()) {
        ExamResult result;
        result.id = rows.integer(0);
        result.examId = id;
        result.version = rows.text(1).value_or(QString());
        result.taken = rows.text(2).value_or(QString());
        results.push_back(std::move(result));
    }
    auto answers = store.prepare(QStringLiteral(
        "SELECT RESULT_KEY, ANSWER FROM EXAM_ANSWERS WHERE RESULT_KEY IN (SELECT RESULT_KEY FROM "
        "EXAM_RESULTS WHERE EXAM_ID = ?) ORDER BY RESULT_KEY, POSITION"));
    answers.bindText(1, id);
    // Both queries are ordered by RESULT_KEY, so one pass pairs them. With results 4, 7 and 9 and
    // answers for 4 and 9, the iterator passes over 7, whose answers stay empty. It is taken only
    // now because push_back could have invalidated it.
    auto result = results.begin();
    while (answers.step()) {
        const qint64 key = answers.integer(0);
        while (result != results.end() && result->id < key)
            ++result;
        if (result == results.end())
            break;
        // A NULL answer is added as an empty text, so the answers after it keep their places. The
        // text is made before the next step, which ends the life of the view into SQLite's memory.
        if (result->id == key)
            result->answers << answerText(answers.utf8(1).value_or(QByteArrayView()));
    }
    return results;
}

// Runs several queries, so the caller must hold a transaction around it. The bank's rows are
// passed in so that a caller with many exams reads them once.
ExamStatistics analyseStored(Database& store, const QString& id, const QSet<qint64>& bank)
{
    const std::optional<ExamRecord> exam = ExamRecordRepository(store).find(id);
    if (!exam)
        throw Error(ErrorNumber::NoCurrentRecord,
                    QStringLiteral("No exam is recorded under \"%1\".").arg(id));
    return analyseExam(*exam, resultsToAnalyse(store, id),
                       [&](qint64 key) { return bank.contains(key); });
}

// The exams with results that used one of `keys`, newest first.
QStringList examsUsing(Database& store, const QSet<qint64>& keys)
{
    QStringList ids;
    for (const ExamWithResults& exam : examsWithResults(store)) {
        auto rows = store.prepare(QStringLiteral("SELECT QUESTION_KEY FROM EXAM_QUESTIONS WHERE "
                                                 "EXAM_ID = ? AND QUESTION_KEY IS NOT NULL"));
        rows.bindText(1, exam.id);
        while (rows.step())
            if (keys.contains(rows.integer(0))) {
                ids << exam.id;
                // One match is enough, and leaving here keeps each exam in the list once.
                break;
            }
    }
    return ids;
}

} // namespace

std::vector<ExamWithResults> examsWithResults(Database& store)
{
    // The inner join drops exams without results and gives one row per result, so count(*) is the
    // number of results. Exams with equal MADE are ordered by id, which keeps the order stable.
    auto rows = store.prepare(QStringLiteral(
        "SELECT EXAMS.EXAM_ID, EXAMS.TITLE, EXAMS.MADE, count(*) FROM EXAMS INNER JOIN "
        "EXAM_RESULTS ON EXAM_RESULTS.EXAM_ID = EXAMS.EXAM_ID GROUP BY EXAMS.EXAM_ID "
        "ORDER BY EXAMS.MADE DESC, EXAMS.EXAM_ID"));
    std::vector<ExamWithResults> exams;
    while (rows.step())
        exams.push_back({rows.text(0).value_or(QString()), rows.text(1).value_or(QString()),
                         rows.text(2).value_or(QString()), int(rows.integer(3))});
    return exams;
}

ExamStatistics storedExamStatistics(Database& store, const QString& id)
{
    Database::Transaction snapshot(store);
    ExamStatistics stats = analyseStored(store, id, allBankRows(store));
    snapshot.commit();
    return stats;
}

std::vector<ExamStatistics> categoryStatistics(Database& store, const QString& name)
{
    Database::Transaction snapshot(store);
    auto category = store.prepare(QStringLiteral("SELECT KEY FROM CATEGORIES WHERE CATEGORY = ?"));
    category.bindText(1, name);
    // Checked first so that an unknown name throws, while a category whose questions no exam used
    // gives an empty list.
    if (!category.step())
        throw Error(ErrorNumber::NoCurrentRecord,
                    QStringLiteral("There is no category \"%1\".").arg(name));
    const QSet<qint64> held =
        bankRows(store,
                 QStringLiteral("SELECT QUESTIONS.rowid FROM QUESTIONS INNER JOIN CATEGORIES ON "
                                "CATEGORIES.KEY = QUESTIONS.CAT_KEY WHERE CATEGORIES.CATEGORY = ?"),
                 name);
    const QSet<qint64> bank = allBankRows(store);
    std::vector<ExamStatistics> all;
    for (const QString& id : examsUsing(store, held)) {
        ExamStatistics stats = analyseStored(store, id, bank);
        // Done after the analysis, so the exam's own figures still cover all its questions: an
        // exam of 40 with 3 from this category lists 3 items, but its mean is over the 40. Items
        // without a bank row go too.
        std::erase_if(stats.items, [&](const ItemStatistics& item) {
            return !item.bankId || !held.contains(*item.bankId);
        });
        all.push_back(std::move(stats));
    }
    snapshot.commit();
    return all;
}

std::vector<QuestionUse> usesOfQuestion(Database& store, qint64 bankId, AnalysedExams& analysed)
{
    Database::Transaction snapshot(store);
    // Filled only when an exam is not yet in `analysed`; if all are known, the bank is not read.
    std::optional<QSet<qint64>> bank;
    std::vector<QuestionUse> uses;
    for (const QString& id : examsUsing(store, {bankId})) {
        // A known exam is not analysed again, even if results were added since: the caller must
        // drop its entry to get new figures. The list of exams itself is read afresh on each call.
        auto known = analysed.find(id);
        if (known == analysed.end()) {
            if (!bank)
                bank = allBankRows(store);
            known = analysed.emplace(id, analyseStored(store, id, *bank)).first;
        }
        // An item without a bank id compares unequal to every key, so it needs no test of its own.
        for (const ItemStatistics& item : known->second.items)
            if (item.bankId == bankId)
                uses.push_back({known->second.examId, known->second.title, item});
    }
    snapshot.commit();
    return uses;
}

} // namespace examora
