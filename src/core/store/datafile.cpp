/*
 * Builds a data file in two stages: Database::create() makes the file and its tables, then one
 * transaction adds the search index, the script text and, on request, a sample category with its
 * questions. The samples are a static table of literals, turned into Question values one by one,
 * with flags and times worked out on the way. An exception on the way rolls back the second stage.
 */
#include "core/store/datafile.h"

#include "core/search/search_index.h"
#include "core/store/category_repository.h"
#include "core/store/database.h"
#include "core/store/question_repository.h"
#include "core/store/script_repository.h"

#include <QDateTime>

namespace examora
{

namespace
{

struct SampleQuestion {
    const char* question;
    const char* type;
    const char* answer;
    const char* responses[5];
    const char* explanation;
};

const SampleQuestion kSamples[] = {
    {"A question bank keeps its questions in categories.",
     "TF",
     "A",
     {"True", "False", "", "", ""},
     "Every question belongs to one category, shown in the main window."},
    {"Which button of the main window opens the questions of the shown category?",
     "MC",
     "B",
     {"Print Test", "Edit Questions", "Create Examlet", "View Help File", ""},
     "Edit Questions opens the question editor on the category shown in the main window."},
    {"Which outputs can be made from the question bank?",
     "MA",
     "ABC",
     {"A printed test with its answer key", "A self-grading practice quiz page",
      "A server exam page that records results", "A spreadsheet of grades", ""},
     "The printed test, the practice quiz and the server exam are the three outputs."},
};

} // namespace

void createDataFile(const QString& path, const QString& engineText, bool withSample)
{
    auto db = Database::create(path);
    // create() has already committed the tables in a transaction of its own, so this one covers
    // only the contents. Declared after db, it is destroyed first and can still roll back on an
    // open connection.
    Database::Transaction tx(*db);
    buildSearchIndex(*db);
    ScriptRepository(*db).setProgram(engineText);
    if (withSample) {
        const int key = CategoryRepository(*db).insert(
            {0, QStringLiteral("Sample Questions"), QStringLiteral("How the question bank works"),
             QStringLiteral("Examora"), QStringLiteral("Getting started")});
        QuestionRepository questions(*db);
        const QDateTime base(QDate(2026, 1, 5), QTime(9, 0));
        int n = 0;
        for (const SampleQuestion& sample : kSamples) {
            Question q;
            q.categoryKey = key;
            q.type = QString::fromLatin1(sample.type);
            q.answer = QString::fromLatin1(sample.answer);
            q.question = QString::fromUtf8(sample.question);
            for (int i = 0; i < 5; ++i) {
                q.responses[size_t(i)] = QString::fromUtf8(sample.responses[i]);
                // The flags follow from the answer letters, so the two cannot disagree: "ABC"
                // gives 1, 1, 1, 0, 0.
                q.checks[size_t(i)] = q.answer->contains(responseLetter(i)) ? 1 : 0;
            }
            q.explanation = QString::fromUtf8(sample.explanation);
            q.include = true;
            q.trueFalse = q.type == kTrueFalse;
            q.multipleChoice = q.type == kMultipleChoice;
            q.multipleAnswer = q.type == kMultipleAnswer;
            // One minute apart (09:00, 09:01, 09:02), so ordering by MODIFIED keeps the order of
            // the table.
            q.modified = base.addSecs(60 * n++);
            questions.insert(q);
        }
    }
    // Must come before close(): releasing the savepoint needs the open connection.
    tx.commit();
    db->close();
}

} // namespace examora
