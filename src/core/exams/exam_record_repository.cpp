/*
 * Writes exams to three tables and reads them back: a head row in EXAMS, the questions in
 * EXAM_QUESTIONS, and each version's placements in EXAM_ORDER. Writing goes through
 * ExamRecordWriter, whose constructor opens a transaction and inserts the head; questions and
 * places follow, and finish() commits them together. The add() method runs these steps for a
 * record held whole in memory. Reading rebuilds the record in the same sequence, with question
 * indexes and version letters tying the tables together.
 */
#include "core/exams/exam_record_repository.h"

#include "core/error.h"
#include "core/store/database.h"

namespace examora
{

namespace
{

QString kindName(ExamKind kind)
{
    return kind == ExamKind::Paper ? QStringLiteral("paper") : QStringLiteral("server");
}

// Times as the bank keeps them: they sort as they read.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

void addExam(Database& store, const ExamRecord& exam)
{
    auto row = store.prepare(QStringLiteral(
        "INSERT INTO EXAMS (EXAM_ID, KIND, MADE, TITLE, SEED, PAPER, SHEET_LAYOUT, SHEETS, "
        "VERSIONS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    row.bindText(1, exam.id);
    row.bindText(2, kindName(exam.kind));
    row.bindText(3, exam.made.toString(kTimeFormat));
    row.bindText(4, exam.title);
    // The seed is kept as decimal text because it is an unsigned 64-bit number, while SQLite's
    // integers are signed: 18446744073709551615 would not fit.
    if (exam.seed)
        row.bindText(5, QString::number(*exam.seed));
    else
        row.bindNull(5);
    // No paper is stored as NULL, which find() turns back into the empty text.
    if (exam.paper.isEmpty())
        row.bindNull(6);
    else
        row.bindText(6, exam.paper);
    row.bindInteger(7, exam.sheetLayout);
    row.bindInteger(8, exam.sheetsPerVersion);
    // The count is stored with the head so that find() can size the version list before it reads
    // any placement.
    row.bindInteger(9, qint64(exam.versions.size()));
    row.run();
}

} // namespace

bool ExamRecordRepository::contains(const QString& id)
{
    auto row = store_.prepare(QStringLiteral("SELECT 1 FROM EXAMS WHERE EXAM_ID = ?"));
    row.bindText(1, id);
    return row.step();
}

void ExamRecordRepository::add(const ExamRecord& exam)
{
    ExamRecordWriter record(store_, exam);
    for (const ExamQuestion& q : exam.questions)
        record.addQuestion(q);
    for (size_t v = 0; v < exam.versions.size(); ++v)
        for (const PlacedQuestion& placed : exam.versions[v])
            record.addPlace(int(v), placed);
    record.finish();
}

// The head's version list must already have its final size, even if its places are handed over
// later: it sets both the stored count and the number of position counters. The check for a
// duplicate runs after the transaction has begun, in the same one as the insert.
ExamRecordWriter::ExamRecordWriter(Database& store, const ExamRecord& head)
    : store_(store), tx_(store), id_(head.id), nextPosition_(head.versions.size(), 0)
{
    if (ExamRecordRepository(store_).contains(head.id))
        throw Error(
            ErrorNumber::DuplicateKey,
            QStringLiteral("An exam is already recorded under the identifier %1.").arg(head.id));
    addExam(store_, head);
}

void ExamRecordWriter::addQuestion(const ExamQuestion& q)
{
    auto row = store_.prepare(QStringLiteral(
        "INSERT INTO EXAM_QUESTIONS (EXAM_ID, ITEM, QUESTION_KEY, QUESTION_TYPE, QUESTION, "
        "RESPONSEA, RESPONSEB, RESPONSEC, RESPONSED, RESPONSEE, EXPLANATION, ANSWER) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    row.bindText(1, id_);
    // Items are numbered in the order of the calls, and placements refer to questions by index, so
    // questions must be added in the order of the exam's list.
    row.bindInteger(2, nextItem_++);
    if (q.bankId)
        row.bindInteger(3, *q.bankId);
    else
        row.bindNull(3);
    row.bindText(4, q.type);
    row.bindText(5, q.question);
    for (int r = 0; r < 5; ++r)
        row.bindText(6 + r, q.responses[size_t(r)]);
    row.bindText(11, q.explanation);
    row.bindText(12, q.answer);
    row.run();
}

void ExamRecordWriter::addPlace(int version, const PlacedQuestion& placed)
{
    auto row =
        store_.prepare(QStringLiteral("INSERT INTO EXAM_ORDER (EXAM_ID, VERSION, POSITION, ITEM, "
                                      "RESPONSE_ORDER, ANSWER) VALUES (?, ?, ?, ?, ?, ?)"));
    row.bindText(1, id_);
    row.bindText(2, QString(versionLetter(version)));
    // Each version counts its own positions, the first being 1. A version beyond the head's list
    // makes at() throw before the row is written.
    row.bindInteger(3, ++nextPosition_.at(size_t(version)));
    row.bindInteger(4, placed.question);
    row.bindText(5, placed.responseOrder);
    row.bindText(6, placed.answer);
    row.run();
}

void ExamRecordWriter::finish()
{
    tx_.commit();
}

std::optional<ExamRecord> ExamRecordRepository::find(const QString& id)
{
    // One transaction spans the three reads, so that head, questions and placements belong to the
    // same state of the store.
    Database::Transaction snapshot(store_);
    ExamRecord exam;
    {
        auto row = store_.prepare(
            QStringLiteral("SELECT KIND, MADE, TITLE, SEED, PAPER, SHEET_LAYOUT, SHEETS, VERSIONS "
                           "FROM EXAMS WHERE EXAM_ID = ?"));
        row.bindText(1, id);
        if (!row.step())
            return std::nullopt;
        exam.id = id;
        // Any stored kind other than "paper", a missing one included, reads as a server exam.
        exam.kind = row.text(0) == QStringLiteral("paper") ? ExamKind::Paper : ExamKind::Server;
        exam.made = QDateTime::fromString(row.text(1).value_or(QString()), kTimeFormat);
        exam.title = row.text(2).value_or(QString());
        if (const auto seed = row.text(3))
            exam.seed = seed->toULongLong();
        exam.paper = row.text(4).value_or(QString());
        exam.sheetLayout = int(row.integer(5));
        exam.sheetsPerVersion = int(row.integer(6));
        // Sized from the stored count, so a version without placements still comes back, as an
        // empty list.
        exam.versions.resize(size_t(row.integer(7)));
    }
    {
        auto rows = store_.prepare(QStringLiteral(
            "SELECT QUESTION_KEY, QUESTION_TYPE, QUESTION, RESPONSEA, RESPONSEB, RESPONSEC, "
            "RESPONSED, RESPONSEE, EXPLANATION, ANSWER FROM EXAM_QUESTIONS WHERE EXAM_ID = ? "
            "ORDER BY ITEM"));
        rows.bindText(1, id);
        while (rows.step()) {
            // Rows arrive in ITEM order, so a question's place in this list is the index that the
            // placements use.
            ExamQuestion& q = exam.questions.emplace_back();
            if (!rows.isNull(0))
                q.bankId = rows.integer(0);
            q.type = rows.text(1).value_or(QString());
            q.question = rows.text(2).value_or(QString());
            for (int r = 0; r < 5; ++r)
                q.responses[size_t(r)] = rows.text(3 + r).value_or(QString());
            q.explanation = rows.text(8).value_or(QString());
            q.answer = rows.text(9).value_or(QString());
        }
    }
    {
        auto rows = store_.prepare(
            QStringLiteral("SELECT VERSION, ITEM, RESPONSE_ORDER, ANSWER FROM EXAM_ORDER "
                           "WHERE EXAM_ID = ? ORDER BY VERSION, POSITION"));
        rows.bindText(1, id);
        while (rows.step()) {
            const QString version = rows.text(0).value_or(QString());
            const int v = version.size() == 1 ? versionOfLetter(version[0]) : -1;
            // A row is skipped when its version is not a single letter A to Z or lies past the
            // stored count: with two versions, "B" is kept and "C" is passed over.
            if (v < 0 || size_t(v) >= exam.versions.size())
                continue;
            exam.versions[size_t(v)].push_back({int(rows.integer(1)),
                                                rows.text(2).value_or(QString()),
                                                rows.text(3).value_or(QString())});
        }
    }
    snapshot.commit();
    return exam;
}

// The list follows the table's row numbers, not the identifiers or the times the exams were made.
QStringList ExamRecordRepository::ids()
{
    QStringList ids;
    auto rows = store_.prepare(QStringLiteral("SELECT EXAM_ID FROM EXAMS ORDER BY rowid"));
    while (rows.step())
        ids << rows.text(0).value_or(QString());
    return ids;
}

} // namespace examora
