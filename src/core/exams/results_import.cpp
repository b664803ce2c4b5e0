/*
 * Turns a server exam's results file into stored results: the bytes are decoded to text, the text
 * is split into records, and each record is checked against its recorded exam, graded and added. A
 * row that fails a check leaves a problem in the report and the loop goes on, while an exception
 * leaves before the commit and so drops the whole import. Exams and earlier results are looked up
 * once per exam id and kept in hashes for the rows that follow.
 */
#include "core/exams/results_import.h"

#include "core/exams/csv_records.h"
#include "core/exams/exam_record_repository.h"
#include "core/exams/exam_result_repository.h"
#include "core/formula_guard.h"
#include "core/interchange/file_text.h"
#include "core/store/database.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <optional>

namespace examora
{

namespace
{

// The fields of a results row, as both engines write them.
enum Field { Stamp, ExamId, Name, Right, Asked, FirstAnswer };

// Whether `printed` is an answer the question could be given where it was printed: letters of
// its printed responses, each once, in letter order; one at most unless several may be chosen.
bool fits(const ExamQuestion& question, const PlacedQuestion& placed, const QString& printed)
{
    const bool multiple = question.type.compare(QLatin1String("MA"), Qt::CaseInsensitive) == 0;
    if (!multiple && printed.size() > 1)
        return false;
    // With four printed responses "BD" passes; "DB" and "BB" fail because a letter must come after
    // the one before it, and "E" fails because its index 4 is out of range. An empty answer skips
    // the loop and fits, as a question left blank.
    QChar last;
    for (const QChar letter : printed) {
        const int r = letter.unicode() - u'A';
        if (r < 0 || r >= placed.responseOrder.size() || (!last.isNull() && letter <= last))
            return false;
        last = letter;
    }
    return true;
}

// Right when exactly the correct responses were chosen; a single-choice question without a
// key never is (the engines grade so).
bool isRight(const ExamQuestion& question, const PlacedQuestion& placed, const QString& printed)
{
    const bool multiple = question.type.compare(QLatin1String("MA"), Qt::CaseInsensitive) == 0;
    // Plain comparison is enough because fits() has already required letter order without repeats;
    // the recorded answer must be in that order too. A multiple-choice question of type MA with an
    // empty key counts as right when left blank.
    return printed == placed.answer && (multiple || !placed.answer.isEmpty());
}

// The name and time stamp of every server row stored for an exam, read once per exam: a file
// holds thousands of rows.
QSet<QString> storedRows(Database& store, const QString& examId)
{
    // The null character between name and time stamp keeps "Ann1" with "2" apart from "Ann" with
    // "12". importResultsText() must build its row key in the same way, or repeats would not be
    // found.
    auto rows = store.prepare(QStringLiteral(
        "SELECT NAME, TAKEN FROM EXAM_RESULTS WHERE EXAM_ID = ? AND SOURCE = 'server'"));
    rows.bindText(1, examId);
    QSet<QString> keys;
    while (rows.step())
        keys.insert(rows.text(0).value_or(QString()) + QChar(0) + rows.text(1).value_or(QString()));
    return keys;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QStringList ResultsImportReport::lines() const
{
    QStringList all = problems;
    all << QStringLiteral("%1 of %2 results imported.").arg(stored).arg(rows);
    return all;
}

QString resultsFileText(const QByteArray& bytes)
{
    const QByteArrayView view(bytes);
    const bool little = view.startsWith("\xFF\xFE");
    if (little || view.startsWith("\xFE\xFF")) {
        // UTF-16 is made of two-byte units, so an odd length means the last one is incomplete.
        if (view.size() % 2 != 0)
            throw formatError(QStringLiteral("the end of the file"),
                              QStringLiteral("the file is cut short inside a character"));
        // Stateless makes the decoder treat an incomplete sequence as an error instead of waiting
        // for more input. The byte-order mark has chosen the byte order and is cut off before
        // decoding.
        QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(view.sliced(2));
        // Qt's decoder passes half a surrogate pair through; a file holding one is damaged.
        if (decoder.hasError() || !QStringView(text).isValidUtf16())
            throw formatError(QStringLiteral("the file"),
                              QStringLiteral("the text is not UTF-16 throughout"));
        return text;
    }
    // In UTF-16 the commas and digits of a row each contain a zero byte. UTF-8 decoding would
    // accept those as null characters, so the test has to come first.
    if (view.contains('\0'))
        throw formatError(QStringLiteral("the file"),
                          QStringLiteral("UTF-16 without its byte-order mark; download the "
                                         "results file again"));
    return decodeUtf8(bytes);
}

ResultsImportReport importResults(Database& store, const QString& path)
{
    return importResultsText(store, resultsFileText(readImportFile(path)),
                             QFileInfo(path).fileName());
}

ResultsImportReport importResultsText(Database& store, const QString& text, const QString& origin)
{
    // Splitting the whole text before the transaction opens means that a malformed file throws
    // before anything is written.
    const std::vector<CsvRecord> records = csvRecords(text);
    ResultsImportReport report;
    ExamRecordRepository exams(store);
    ExamResultRepository results(store);
    // An exam that was not found is kept too, as an empty optional, so that its other rows do not
    // query the bank again.
    QHash<QString, std::optional<ExamRecord>> known;
    QHash<QString, QSet<QString>> stored; // per exam, the rows stored before this import
    QHash<QString, int> seen;             // exam id, name and time stamp -> the line that had them

    Database::Transaction tx(store);
    for (const CsvRecord& record : records) {
        ++report.rows;
        const auto problem = [&](const QString& what) {
            // Every text of the file goes in through one arg(): a "%1" it holds stays as it is.
            report.problems
                << QStringLiteral("line %1: %2").arg(QString::number(record.line), what);
        };
        // FirstAnswer is 5, the number of fields before the answers. A row of exactly five passes
        // here with no answers and is left to the count check below.
        if (record.fields.size() < FirstAnswer) {
            problem(QStringLiteral("not a results row: %1 fields where there are at least five")
                        .arg(record.fields.size()));
            continue;
        }
        // Guards come off before any field is used, so names and time stamps are compared and
        // stored as plain text: "'=Ann" becomes "=Ann", while "'Ann" stays as it is.
        QStringList fields = record.fields;
        for (QString& field : fields)
            if (field.startsWith(QLatin1Char('\'')))
                field = unguardFormula(field);
        const QString& examId = fields[ExamId];
        auto found = known.find(examId);
        // The stored rows are read when an exam is first met, before this import adds any row for
        // it, so the set holds earlier results only.
        if (found == known.end()) {
            found = known.insert(examId, exams.find(examId));
            if (found.value())
                stored.insert(examId, storedRows(store, examId));
        }
        // The test for an empty list of versions also protects the front() call below.
        if (!found.value() || found.value()->versions.empty()) {
            problem(QStringLiteral("exam %1 is not in the bank").arg(quoted(examId)));
            continue;
        }
        // This reference is good for the current row only, since a later insert into the hash may
        // move its entries.
        const ExamRecord& exam = *found.value();
        if (exam.kind != ExamKind::Server) {
            problem(QStringLiteral("exam %1 is a paper exam: its results come from its answer "
                                   "sheets")
                        .arg(quoted(examId)));
            continue;
        }
        const std::vector<PlacedQuestion>& version = exam.versions.front();
        const qsizetype given = fields.size() - FirstAnswer;
        const qsizetype asked = qsizetype(version.size());
        bool askedIsNumber = false;
        const qsizetype askedField = fields[Asked].trimmed().toLongLong(&askedIsNumber);
        if (given != asked) {
            problem(QStringLiteral("%1 answers where exam %2 has %3 questions")
                        .arg(QString::number(given), quoted(examId), QString::number(asked)));
            continue;
        }
        // The row's own count must agree as well: eight fields give three answers, and the count
        // field must then read 3. An empty or non-numeric field fails here.
        if (!askedIsNumber || askedField != asked) {
            problem(QStringLiteral("the row counts %1 questions where exam %2 has %3")
                        .arg(quoted(fields[Asked]), quoted(examId), QString::number(asked)));
            continue;
        }
        ExamResult result;
        result.examId = examId;
        result.version = QStringLiteral("A");
        result.name = fields[Name];
        result.taken = fields[Stamp];
        result.source = ResultSource::ServerRow;
        result.origin = QStringLiteral("%1, line %2").arg(origin, QString::number(record.line));
        result.answers = fields.mid(FirstAnswer);
        // Holds the index of the first answer that does not fit, or -1, and ends the loop when
        // set. The count of right answers is then partial, but the row is dropped before it is
        // used.
        int misfit = -1;
        int right = 0;
        for (qsizetype p = 0; p < asked && misfit < 0; ++p) {
            const PlacedQuestion& placed = version[size_t(p)];
            // The answers follow the printed order, while placed.question is the index of that
            // question in the exam's own list.
            const ExamQuestion& question = exam.questions[size_t(placed.question)];
            if (!fits(question, placed, result.answers[p]))
                misfit = int(p);
            else if (isRight(question, placed, result.answers[p]))
                ++right;
        }
        if (misfit >= 0) {
            problem(QStringLiteral("the answer %1 to question %2 is not one of its responses")
                        .arg(quoted(result.answers[misfit]), QString::number(misfit + 1)));
            continue;
        }
        // The score is counted from the recorded key, not taken from the number right that the row
        // states.
        result.score = right;
        const QString row = result.name + QChar(0) + result.taken;
        const QString key = examId + QChar(0) + row;
        // Checked before the stored rows, so a repeat within the file is reported with the line it
        // repeats, even when that line had itself been imported earlier.
        if (const auto earlier = seen.constFind(key); earlier != seen.constEnd()) {
            problem(QStringLiteral("the same result as line %1 (%2, %3)")
                        .arg(QString::number(earlier.value()), quoted(result.name), result.taken));
            continue;
        }
        // Only rows that passed the checks above are remembered, so a rejected row does not block
        // a later valid one with the same name and time stamp.
        seen.insert(key, record.line);
        if (stored[examId].contains(row)) {
            problem(
                QStringLiteral("already imported (%1, %2)").arg(quoted(result.name), result.taken));
            continue;
        }
        results.add(result);
        ++report.stored;
    }
    tx.commit();
    return report;
}

} // namespace examora
