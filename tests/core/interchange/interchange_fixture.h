#pragma once

// A fresh bank for the import and export tests, and the stored questions in a form that reads
// well in a failed comparison.

#include "bank.h"
#include "core/store/category_repository.h"
#include "core/store/question_repository.h"

#include <QDir>
#include <QTemporaryDir>

namespace examora::test
{

struct InterchangeBank {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    InterchangeBank()
    {
        makeDataFile(dir.path());
        db = openBank(dir.path());
    }
    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }
};

// One stored question: "category | type | answer | responses A to E | explanation | include |
// question", line breaks shown as "\n".
inline QString rowText(const Category& c, const Question& q)
{
    QStringList parts{c.category, orEmpty(q.type), orEmpty(q.answer)};
    for (const Text& r : q.responses)
        parts << orEmpty(r);
    parts << orEmpty(q.explanation) << (q.include ? "1" : "0") << orEmpty(q.question);
    return parts.join(" | ").replace("\n", "\\n");
}

inline QStringList storedRows(Database& db)
{
    QStringList rows;
    QuestionRepository questions(db);
    for (const Category& c : CategoryRepository(db).all())
        for (const Question& q : questions.inCategory(c.key))
            rows << rowText(c, q);
    return rows;
}

// Every stored question is whole, as the editor's Save leaves it: answer letters, flags and
// type buttons agree, and it has no MODIFIED.
inline bool allWhole(Database& db, QString* fault)
{
    QuestionRepository questions(db);
    for (const Category& c : CategoryRepository(db).all())
        for (const Question& q : questions.inCategory(c.key)) {
            QString letters;
            for (int i = 0; i < 5; ++i)
                if (q.checks[size_t(i)] == 1)
                    letters += responseLetter(i);
            const QString type = orEmpty(q.type);
            const bool ok = letters == orEmpty(q.answer) && !letters.isEmpty() &&
                            q.trueFalse == (type == kTrueFalse) &&
                            q.multipleChoice == (type == kMultipleChoice) &&
                            q.multipleAnswer == (type == kMultipleAnswer) && !q.modified &&
                            (type != kMultipleChoice || letters.size() == 1) &&
                            (type != kTrueFalse || (q.responses[0] == QString("True") &&
                                                    q.responses[1] == QString("False"))) &&
                            q.question && q.explanation && q.responses[4];
            if (!ok) {
                *fault = rowText(c, q);
                return false;
            }
        }
    return true;
}

} // namespace examora::test
