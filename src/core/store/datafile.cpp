#include "core/store/datafile.h"

#include "core/store/database.h"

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
    Database::Transaction tx(*db);

    auto script = db->openTable("script");
    script->addNew();
    script->setValue("program", engineText);
    script->update();
    if (!withSample) {
        tx.commit();
        db->close();
        return;
    }

    auto categories = db->openTable("CATEGORIES");
    categories->addNew();
    categories->setValue("CATEGORY", "Sample Questions");
    categories->setValue("TITLE", "How the question bank works");
    categories->setValue("AUTHOR", "Examora");
    categories->setValue("COURSE", "Getting started");
    categories->update();
    categories->moveLast();
    const QVariant key = categories->value("KEY");

    auto questions = db->openTable("QUESTIONS");
    const QDateTime base(QDate(2026, 1, 5), QTime(9, 0));
    int n = 0;
    for (const SampleQuestion& q : kSamples) {
        const QString type = QString::fromLatin1(q.type);
        const QString answer = QString::fromLatin1(q.answer);
        questions->addNew();
        questions->setValue("QUESTION", QString::fromUtf8(q.question));
        questions->setValue("ANSWER", answer);
        for (int i = 0; i < 5; ++i) {
            const QChar letter(u'A' + i);
            questions->setValue(QStringLiteral("RESPONSE") + letter,
                                QString::fromUtf8(q.responses[i]));
            questions->setValue(QStringLiteral("CHECK_") + letter, answer.contains(letter) ? 1 : 0);
        }
        questions->setValue("EXPLANATION", QString::fromUtf8(q.explanation));
        questions->setValue("CAT_KEY", key);
        questions->setValue("QUESTION_TYPE", type);
        questions->setValue("INCLUDE", 1);
        questions->setValue("opttfalse", type == "TF");
        questions->setValue("optmchoice", type == "MC");
        questions->setValue("optmanswer", type == "MA");
        questions->setValue("MODIFIED", base.addSecs(60 * n++));
        questions->update();
    }
    tx.commit();
    db->close();
}

} // namespace examora
