#include "core/interchange/export_questions.h"

#include "core/interchange/csv.h"
#include "core/interchange/file_text.h"
#include "core/interchange/gift.h"
#include "core/interchange/moodle_xml.h"
#include "core/interchange/qti.h"
#include "core/startup/output_guard.h"
#include "core/store/category_repository.h"
#include "core/store/database.h"
#include "core/store/question_repository.h"

#include <QFileInfo>
#include <algorithm>

namespace examora
{

namespace
{

std::vector<ExportCategory> gather(Database& store, const ExportChoice& choice)
{
    CategoryRepository categories(store);
    QuestionRepository questions(store);
    std::vector<ExportCategory> chosen;
    if (choice.marked) {
        for (const Category& c : categories.all()) {
            std::vector<Question> marked = questions.includedInCategory(c.key);
            if (!marked.empty())
                chosen.push_back({c, std::move(marked)});
        }
        return chosen;
    }
    std::vector<int> keys = choice.categories;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (int key : keys)
        if (const std::optional<Category> c = categories.find(key))
            chosen.push_back({*c, questions.inCategory(key)});
    return chosen;
}

QByteArray written(Format format, const std::vector<ExportCategory>& categories, WriteNotes& notes)
{
    switch (format) {
    case Format::Moodle:
        return writeMoodleXml(categories, notes);
    case Format::Gift:
        return writeGift(categories, notes);
    case Format::Csv:
        return writeCsv(categories, notes);
    case Format::Qti:
        return writeQtiPackage(categories, notes);
    }
    return {};
}

} // namespace

InterchangeReport exportQuestions(Database& store, const QString& path, Format format,
                                  const ExportChoice& choice, const ProgressCallback& progress)
{
    refuseBankTarget(path, QFileInfo(store.path()).absolutePath());
    const std::vector<ExportCategory> categories = gather(store, choice);
    qint64 total = 0;
    for (const ExportCategory& c : categories)
        total += qint64(c.questions.size());
    if (total == 0)
        throw Error(ErrorNumber::NoCurrentRecord,
                    choice.marked ? QStringLiteral("No question is marked for exams.")
                                  : QStringLiteral("The chosen categories hold no questions."));

    InterchangeReport report;
    report.importing = false;
    report.file = QFileInfo(path).fileName();
    if (progress && !progress(0, total)) {
        report.cancelled = true;
        return report;
    }
    WriteNotes notes(categories);
    const QByteArray bytes = written(format, categories, notes);
    if (progress && !progress(total, total)) {
        report.cancelled = true;
        return report;
    }
    writeWholeFile(path, bytes);

    for (size_t c = 0; c < categories.size(); ++c) {
        const Category& category = categories[c].category;
        // Only CSV has columns for a category's title, author and course.
        if (format != Format::Csv &&
            !(category.title.isEmpty() && category.author.isEmpty() && category.course.isEmpty()))
            report.lines.push_back(
                {QStringLiteral("category"),
                 category.category,
                 Fate::Adapted,
                 {QStringLiteral("its title, author and course are not written: %1 has no place "
                                 "for them")
                      .arg(formatTitle(format))},
                 {}});
        for (size_t i = 0; i < categories[c].questions.size(); ++i) {
            const QStringList& n = notes.notes[c][i];
            report.lines.push_back({QStringLiteral("question %1").arg(i + 1),
                                    subjectOf(orEmpty(categories[c].questions[i].question)),
                                    n.isEmpty() ? Fate::AsItStands : Fate::Adapted, n,
                                    category.category});
        }
    }
    return report;
}

} // namespace examora
