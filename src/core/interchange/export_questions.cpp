#include "core/interchange/export_questions.h"

#include "core/interchange/csv.h"
#include "core/interchange/export_feed.h"
#include "core/interchange/file_text.h"
#include "core/interchange/gift.h"
#include "core/interchange/moodle_xml.h"
#include "core/interchange/qti.h"
#include "core/startup/output_guard.h"
#include "core/store/category_repository.h"
#include "core/store/database.h"
#include "core/store/question_columns.h"
#include "core/store/question_repository.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <optional>

namespace examora
{

namespace
{

// How often the export tells how far it has come.
constexpr qint64 kProgressEvery = 64;

// The author stopped the export: no file is written.
struct Cancelled {
};

// The chosen categories in the bank's order, with how many of their questions go out: every
// chosen category, or each category with marked questions.
std::vector<ExportSection> chosenSections(Database& store, const ExportChoice& choice)
{
    CategoryRepository categories(store);
    QuestionRepository questions(store);
    std::vector<ExportSection> chosen;
    if (choice.marked) {
        for (const Category& c : categories.all())
            if (const int marked = questions.countIncluded(c.key); marked > 0)
                chosen.push_back({c, marked});
        return chosen;
    }
    std::vector<int> keys = choice.categories;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (int key : keys)
        if (const std::optional<Category> c = categories.find(key))
            chosen.push_back({*c, questions.countInCategory(key)});
    return chosen;
}

// The columns a format writes: the question's content, and the mark for CSV alone. Neither the
// type buttons nor the time of the last change go into any file.
std::vector<QuestionColumn> columnsWritten(Format format)
{
    std::vector<QuestionColumn> columns;
    for (const QuestionColumn& c : questionColumns()) {
        const QLatin1String name(c.name);
        if (name == QLatin1String("CAT_KEY") || name == QLatin1String("opttfalse") ||
            name == QLatin1String("optmchoice") || name == QLatin1String("optmanswer") ||
            name == QLatin1String("MODIFIED") ||
            (name == QLatin1String("INCLUDE") && format != Format::Csv))
            continue;
        columns.push_back(c);
    }
    return columns;
}

// The chosen questions read from the bank one at a time, in the editor's order, each becoming
// its report line once the writer has gone on to the next.
class ChosenQuestions final : public ExportFeed
{
public:
    ChosenQuestions(Database& store, std::vector<ExportSection> sections, Format format,
                    bool marked, QSaveFile& file, InterchangeReport& report,
                    const ProgressCallback& progress)
        : store_(store), sections_(std::move(sections)), columns_(columnsWritten(format)),
          format_(format), marked_(marked), file_(file), report_(report), progress_(progress)
    {
        for (const ExportSection& s : sections_)
            total_ += s.questions;
        QStringList columns;
        for (const QuestionColumn& c : columns_)
            columns << QString::fromLatin1(c.name);
        select_ = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM QUESTIONS WHERE CAT_KEY = ? ") +
                  (marked_ ? QStringLiteral("AND INCLUDE = '1' ") : QString()) +
                  QStringLiteral("ORDER BY MODIFIED, rowid");
    }

    qint64 total() const { return total_; }
    const std::vector<ExportSection>& sections() const override { return sections_; }
    QStringList& notes() override { return notes_; }

    const Question& next() override
    {
        finishQuestion();
        while (section_ < 0 || taken_ == sections_[size_t(section_)].questions)
            enterSection(section_ + 1);
        if (!rows_->step())
            throw Error(ErrorNumber::NoCurrentRecord,
                        QStringLiteral("The questions changed while they were exported."));
        current_ = Question();
        readQuestion(current_, *rows_, 0, columns_);
        ++taken_;
        ++number_;
        return current_;
    }

    // The report lines of what is left: the last question and categories without questions.
    void finish()
    {
        finishQuestion();
        while (section_ + 1 < qsizetype(sections_.size()))
            enterSection(section_ + 1);
        rows_.reset();
    }

private:
    void enterSection(qsizetype section)
    {
        if (section >= qsizetype(sections_.size()))
            throw Error(ErrorNumber::NoCurrentRecord,
                        QStringLiteral("The questions changed while they were exported."));
        section_ = section;
        taken_ = 0;
        const Category& category = sections_[size_t(section)].category;
        // Only CSV has columns for a category's title, author and course.
        if (format_ != Format::Csv &&
            !(category.title.isEmpty() && category.author.isEmpty() && category.course.isEmpty()))
            report_.add(
                {QStringLiteral("category"),
                 category.category,
                 Fate::Adapted,
                 {QStringLiteral("its title, author and course are not written: %1 has no place "
                                 "for them")
                      .arg(formatTitle(format_))},
                 {},
                 true});
        rows_.reset();
        rows_.emplace(store_.prepare(select_));
        rows_->bindInteger(1, category.key);
    }

    // The line of the question handed out last; a failed write stops the export here.
    void finishQuestion()
    {
        if (number_ == reported_)
            return;
        reported_ = number_;
        notes_.removeDuplicates();
        // Questions are numbered across the whole export, as the files that number them do.
        report_.add({QStringLiteral("question ") + QString::number(number_),
                     subjectOf(orEmpty(current_.question)),
                     notes_.isEmpty() ? Fate::AsItStands : Fate::Adapted, notes_,
                     sections_[size_t(section_)].category.category});
        notes_.clear();
        if (file_.error() != QFileDevice::NoError)
            throw writeFailure(file_);
        if (progress_ && number_ % kProgressEvery == 0 && !progress_(number_, total_))
            throw Cancelled();
    }

    Database& store_;
    std::vector<ExportSection> sections_;
    std::vector<QuestionColumn> columns_;
    Format format_;
    bool marked_;
    QSaveFile& file_;
    InterchangeReport& report_;
    const ProgressCallback& progress_;
    QString select_;
    qint64 total_ = 0;
    qsizetype section_ = -1;
    qint64 taken_ = 0;
    qint64 number_ = 0;
    qint64 reported_ = 0;
    std::optional<Statement> rows_;
    Question current_;
    QStringList notes_;
};

void write(Format format, ExportFeed& feed, QSaveFile& file)
{
    switch (format) {
    case Format::Moodle:
        return writeMoodleXml(feed, file);
    case Format::Gift:
        return writeGift(feed, file);
    case Format::Csv:
        return writeCsv(feed, file);
    case Format::Qti:
        return writeQtiPackage(feed, file);
    case Format::Aiken:
        break;
    }
}

} // namespace

InterchangeReport exportQuestions(Database& store, const QString& path, Format format,
                                  const ExportChoice& choice, const ProgressCallback& progress,
                                  const ReportSink& sink)
{
    refuseBankTarget(path, QFileInfo(store.path()).absolutePath());
    if (!canExport(format))
        throw Error(ErrorNumber::InvalidFileFormat,
                    QStringLiteral("Invalid file format: %1 files can be imported, not exported.")
                        .arg(formatTitle(format)));
    // The counts and the rows are read in one transaction, so they agree.
    Database::Transaction reading(store);
    InterchangeReport report;
    report.importing = false;
    report.sink = sink;
    report.file = QFileInfo(path).fileName();
    QSaveFile file(path);
    ChosenQuestions feed(store, chosenSections(store, choice), format, choice.marked, file, report,
                         progress);
    const qint64 total = feed.total();
    if (total == 0)
        throw Error(ErrorNumber::NoCurrentRecord,
                    choice.marked ? QStringLiteral("No question is marked for exams.")
                                  : QStringLiteral("The chosen categories hold no questions."));
    if (progress && !progress(0, total)) {
        report.cancelled = true;
        return report;
    }
    try {
        openForWriting(file);
        try {
            write(format, feed, file);
        } catch (const Error&) {
            // The package's writer names no file when the disk refused it.
            if (file.error() != QFileDevice::NoError)
                throw writeFailure(file);
            throw;
        }
        feed.finish();
        if (progress && !progress(total, total))
            throw Cancelled();
    } catch (const Cancelled&) {
        report.cancelled = true;
        report.lines.clear();
        return report; // the file is left as it was
    }
    commitWritten(file);
    reading.commit();
    return report;
}

} // namespace examora
