#include "core/interchange/import_questions.h"

#include "core/interchange/aiken.h"
#include "core/interchange/csv.h"
#include "core/interchange/file_text.h"
#include "core/interchange/gift.h"
#include "core/interchange/moodle_xml.h"
#include "core/interchange/piece_reader.h"
#include "core/interchange/question_shape.h"
#include "core/startup/store_lock.h"
#include "core/store/category_repository.h"
#include "core/store/database.h"
#include "core/store/question_repository.h"
#include "core/store/value.h"

#include <QFileInfo>
#include <QHash>

namespace examora
{

namespace
{

// How often the importer tells how far it has come.
constexpr qint64 kProgressEvery = 64;

Format formatFor(const QString& path, const ImportOptions& options)
{
    const std::optional<Format> format = options.format ? options.format : formatOfFile(path);
    if (!format)
        throw Error(ErrorNumber::InvalidFileFormat,
                    QStringLiteral("Invalid file format: '%1' ends in none of .xml, .gift, .txt "
                                   "and .csv; name its format.")
                        .arg(QFileInfo(path).fileName()));
    if (!canImport(*format))
        throw Error(ErrorNumber::InvalidFileFormat,
                    QStringLiteral("Invalid file format: a %1 can be exported, not imported.")
                        .arg(formatTitle(*format)));
    return *format;
}

// The file's questions. GIFT, Moodle XML and CSV are read from the disk as the pieces are taken;
// Aiken is read whole, as is a .txt file whose format was not named: it is GIFT unless every
// question of it is plainly Aiken (`detectAiken`).
std::unique_ptr<PiecedFile> readFile(Format format, bool detectAiken, const QString& path)
{
    switch (format) {
    case Format::Moodle:
        return readMoodleXmlFile(path);
    case Format::Gift: {
        if (!detectAiken)
            return readGiftFile(path);
        const QString text = decodeUtf8(readImportFile(path));
        return isAikenText(text) ? readAiken(text) : readGift(text);
    }
    case Format::Aiken:
        return readAiken(decodeUtf8(readImportFile(path)));
    case Format::Csv:
        return readCsvFile(path);
    case Format::Qti:
        break;
    }
    return std::make_unique<WholeFile>(FilePiece());
}

// The category of a name: the first of that name, else a new one, made once per import.
class Categories
{
public:
    explicit Categories(Database& store) : repository_(store) {}

    int keyOf(const QString& name, const Category& details)
    {
        // Questions come in runs of one category.
        if (lastKey_ != 0 && name == lastName_)
            return lastKey_;
        lastName_ = name;
        lastKey_ = find(name, details);
        return lastKey_;
    }

private:
    int find(const QString& name, const Category& details)
    {
        const QString folded = name.toCaseFolded();
        const auto known = keys_.constFind(folded);
        if (known != keys_.constEnd())
            return *known;
        int key = 0;
        if (const std::optional<Category> found = repository_.findByName(name)) {
            key = found->key;
        } else {
            Category made = details;
            made.category = name;
            key = repository_.insert(made);
        }
        keys_.insert(folded, key);
        return key;
    }

    CategoryRepository repository_;
    QHash<QString, int> keys_;
    QString lastName_;
    int lastKey_ = 0;
};

QString checkedCategoryName(const QString& name)
{
    const QString trimmed = trimBlanks(name);
    if (trimmed.isEmpty())
        throw Error(ErrorNumber::InvalidFileFormat,
                    QStringLiteral("The category's name must not be blank."));
    if (codePointCount(trimmed) > kCategoryTextLimit)
        throw Error(ErrorNumber::FieldTooSmall,
                    QStringLiteral("The category's name is longer than %1 characters.")
                        .arg(kCategoryTextLimit));
    return trimmed;
}

// The category named after the file: its name without the extension.
QString fileCategory(const QString& path)
{
    const QString base = trimBlanks(QFileInfo(path).completeBaseName());
    return base.isEmpty() ? QStringLiteral("Imported questions")
                          : firstCharacters(base, kCategoryTextLimit);
}

} // namespace

InterchangeReport importQuestions(Database& store, const QString& path,
                                  const ImportOptions& options, const ProgressCallback& progress,
                                  const ReportSink& sink)
{
    const Format format = formatFor(path, options);
    const QString into =
        options.category.isEmpty() ? QString() : checkedCategoryName(options.category);
    const bool txt =
        QFileInfo(path).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
    const bool detectAiken = !options.format && txt;
    const std::unique_ptr<PiecedFile> file = readFile(format, detectAiken, path);

    InterchangeReport report;
    report.importing = true;
    report.sink = sink;
    report.file = QFileInfo(path).fileName();
    const QString named = fileCategory(path);
    const qint64 total = qint64(file->questionCount());
    if (progress && !progress(0, total)) {
        report.cancelled = true;
        return report;
    }

    Database::Transaction transaction(store);
    Categories categories(store);
    QuestionRepository questions(store);
    // The pieces are read on worker threads, a few ahead, while this one stores what they
    // found, in order.
    PieceReader reading(*file);
    std::vector<ReportLine> others;
    QString switched; // the category of the last category switch
    qint64 done = 0;
    while (!reading.atEnd()) {
        FilePiece piece;
        try {
            piece = reading.next();
        } catch (const Error& e) {
            throw file->faultOf(e);
        }
        // Written out as it goes, a report names what it did not keep where it was found;
        // kept, it names that first.
        for (ReportLine& other : piece.others)
            if (report.sink)
                report.add(std::move(other));
            else
                others.push_back(std::move(other));
        for (QuizItem& item : piece.items) {
            if (item.switchesCategory) {
                switched = item.category;
                continue;
            }
            ReadQuestion& read = item.question;
            if (read.category.isEmpty())
                read.category = switched;
            if (read.question)
                read.category = fitCategoryText(read.category, "name", read.notes);
            ReportLine line{std::move(read.place),
                            std::move(read.name),
                            read.fate(),
                            std::move(read.notes),
                            {}};
            if (read.question) {
                line.category = !into.isEmpty()            ? into
                                : !read.category.isEmpty() ? read.category
                                                           : named;
                try {
                    read.question->categoryKey = categories.keyOf(line.category, read.details);
                    if (!options.duplicates && questions.holdsSame(*read.question)) {
                        line.fate = Fate::AlreadyInBank;
                        line.notes.clear();
                    } else {
                        questions.insert(*read.question);
                    }
                } catch (const Error& e) {
                    // Another program's lock on the bank is no fault of the line.
                    if (e.is(ErrorNumber::Locked))
                        throw lockedByAnotherProgram(store.path());
                    throw Error(e.code(), line.place + QStringLiteral(": ") + e.description(),
                                e.source());
                }
            }
            ++done;
            if (progress && (done % kProgressEvery == 0 || done == total) &&
                !progress(done, total)) {
                report.cancelled = true;
                report.lines.clear();
                return report; // the transaction rolls back
            }
            report.add(std::move(line));
        }
    }
    report.lines.insert(report.lines.begin(), std::make_move_iterator(others.begin()),
                        std::make_move_iterator(others.end()));
    try {
        transaction.commit();
    } catch (const Error& e) {
        if (e.is(ErrorNumber::Locked))
            throw lockedByAnotherProgram(store.path());
        throw;
    }
    return report;
}

} // namespace examora
