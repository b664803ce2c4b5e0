// The two web pages for an exam of --questions=N questions (10,000 unless told): the program's
// generators (read OUT_BIN, write the page file; the server page also records the exam) against
// (a) writing the same number of bytes to the same disk and (b) a plain C writer of the same
// page on the SQLite C API (page_baselines: one pass over OUT_BIN per part of the page, texts
// escaped where they stand and written as they come, the server exam recorded as it is
// written), whose bytes and record are checked to be the program's. All put the file in place
// the same way (a temporary file flushed to the disk, then renamed over the page, the disk
// asked to start on every megabyte as it is written). The runs take turns; the ratios, in wall
// and CPU time, are printed at the end.
//
//   bench_pages [--questions=N] [--folder=DIR] [--iterations=N] [benchmark options]

#include "bench_runs.h"
#include "core/web/asp_values.h"
#include "core/web/page_files.h"
#include "exam_fixtures.h"
#include "page_baselines.h"
#include "platform/clock.h"
#include "platform/random_source.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

using namespace examora;
using namespace examora::test;
using examora::bench::RunOptions;

namespace
{

constexpr qint64 kWritebackBytes = 1024 * 1024;

const QString kTitle = QStringLiteral("Earth Science");
const QString kInstructions = QStringLiteral("Answer every question.");

// The clock and the random source give the same values at every call, so every page written is
// the same and the baseline can be checked against it.
class StillClock : public Clock
{
public:
    QDateTime now() override { return QDateTime(QDate(2026, 12, 22), QTime(9, 30, 15)); }
};
class SameRandom : public RandomSource
{
public:
    double next() override { return 0.5; }
};

// A bank whose OUT_BIN holds --questions questions, cycling through the three types, with texts of
// the length a teacher types.
struct Exam {
    explicit Exam(const QString& parent) : folder(QDir(parent).filePath("bench-pages-XXXXXX")) {}
    QTemporaryDir folder;
    std::unique_ptr<Database> db;
    sqlite3* plain = nullptr; // the same file through the bare C API
    QString pagePath;
    QString rawPath;
    qint64 practiceBytes = 0;
    qint64 serverBytes = 0;
    StillClock clock;
    SameRandom random;
    ServerExamOptions options;
    bench::ServerHead head;
};

// Questions first ... first + count - 1 of the exam.
QList<QVariantMap> examRows(int first, int count)
{
    const QString question = QStringLiteral("Which of the following statements about the "
                                            "water cycle is correct for question %1?");
    QList<QVariantMap> rows;
    for (int n = first; n < first + count; ++n) {
        const int kind = n % 3;
        QVariantMap row = questionRow(question.arg(n),
                                      kind == 0   ? "TF"
                                      : kind == 1 ? "MC"
                                                  : "MA",
                                      kind == 0   ? "A"
                                      : kind == 1 ? "C"
                                                  : "BD");
        if (kind != 0)
            for (const char* c : {"RESPONSEA", "RESPONSEB", "RESPONSEC", "RESPONSED", "RESPONSEE"})
                row[c] = QStringLiteral("Evaporation carries water into the air (%1)").arg(c);
        row["EXPLANATION"] = QStringLiteral("Water evaporates, condenses into clouds and falls "
                                            "again as rain or snow.");
        rows << row;
    }
    return rows;
}

void check(const std::optional<Error>& failure)
{
    if (failure)
        qFatal("the page failed: %s", failure->what());
}

void writePractice(Exam& exam)
{
    check(save_practice_page(*exam.db, exam.pagePath, kTitle, kInstructions));
}

void writeServer(Exam& exam)
{
    check(save_server_page(*exam.db, exam.pagePath, QStringLiteral("page.asp"), exam.options,
                           exam.clock, exam.random));
}

// Writes bytes to a file with the durability the pages have: in blocks of the size the page
// writer hands the disk, into a temporary file of the same folder that is flushed to the disk
// and then renamed over the target. Like the page writer, it asks the disk to start on each
// megabyte as soon as it is written.
void writeFile(const QString& path, const char* data, qint64 size)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".part";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        qFatal("cannot open %s", temporary.constData());
    for (qint64 at = 0; at < size;) {
        const ssize_t n = ::write(fd, data + at, size_t(std::min<qint64>(64 * 1024, size - at)));
        if (n <= 0)
            qFatal("cannot write %s", temporary.constData());
        const qint64 queued = at / kWritebackBytes * kWritebackBytes;
        at += n;
        if (at - queued >= kWritebackBytes)
            ::sync_file_range(fd, queued, at - queued, SYNC_FILE_RANGE_WRITE);
    }
    if (::fdatasync(fd) != 0 || ::close(fd) != 0 ||
        ::rename(temporary.constData(), target.constData()) != 0)
        qFatal("cannot put %s in place", target.constData());
}

// The file's digest, read in blocks.
QByteArray fileDigest(const QString& path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        qFatal("cannot read %s", qPrintable(path));
    return hash.result();
}

// The digest of every recorded exam's rows, each value with its type.
QByteArray recordDigest(sqlite3* db)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char* sql :
         {"SELECT EXAM_ID, KIND, MADE, TITLE, SEED, PAPER, SHEET_LAYOUT, SHEETS, VERSIONS FROM "
          "EXAMS ORDER BY rowid",
          "SELECT EXAM_ID, ITEM, QUESTION_KEY, QUESTION_TYPE, QUESTION, RESPONSEA, RESPONSEB, "
          "RESPONSEC, RESPONSED, RESPONSEE, EXPLANATION, ANSWER FROM EXAM_QUESTIONS ORDER BY "
          "EXAM_ID, ITEM",
          "SELECT EXAM_ID, VERSION, POSITION, ITEM, RESPONSE_ORDER, ANSWER FROM EXAM_ORDER ORDER "
          "BY EXAM_ID, VERSION, POSITION"}) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(db));
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const char type = char('0' + sqlite3_column_type(s, c));
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                hash.addData(QByteArrayView(&type, 1));
                hash.addData(QByteArrayView(text, sqlite3_column_bytes(s, c)));
            }
        sqlite3_finalize(s);
    }
    return hash.result();
}

// Every run of a server page records the exam: the record goes again before the next run, so
// that each run finds the same bank (and the program the same identifier).
void forgetExams(sqlite3* db)
{
    if (sqlite3_exec(db, "DELETE FROM EXAM_ORDER; DELETE FROM EXAM_QUESTIONS; DELETE FROM EXAMS;",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
}

void practiceBaseline(Exam& exam)
{
    bench::writePracticePage(exam.plain, QFile::encodeName(exam.rawPath).toStdString(),
                             kTitle.toStdString(), kInstructions.toStdString());
}

void serverBaseline(Exam& exam)
{
    bench::writeServerPage(exam.plain, QFile::encodeName(exam.rawPath).toStdString(), exam.head);
}

RunOptions gOptions;

Exam& theExam()
{
    static std::unique_ptr<Exam> exam;
    if (exam)
        return *exam;
    exam = std::make_unique<Exam>(gOptions.folder);
    if (!exam->folder.isValid())
        qFatal("cannot make a folder under %s", qPrintable(gOptions.folder));
    makeDataFile(exam->folder.path(), QString(600, QLatin1Char('x')) + QStringLiteral("\r\n%>"));
    exam->db = openBank(exam->folder.path());
    // In parts, so that a large exam is never held whole here either.
    constexpr int kPart = 10000;
    for (int first = 1; first <= gOptions.questions; first += kPart)
        fillOutBin(*exam->db, examRows(first, std::min(kPart, gOptions.questions - first + 1)));
    // The baseline's connection is opened as the program opens its own.
    exam->plain = bench::openLikeTheProgram(exam->folder.filePath("data.mdb"));
    if (!exam->plain)
        qFatal("cannot open the bank");
    exam->pagePath = exam->folder.filePath("page.htm");
    exam->rawPath = exam->folder.filePath("raw.bin");
    exam->options = {kTitle,
                     kInstructions,
                     QStringLiteral("teacher@example.com"),
                     QStringLiteral("smtp.example.com"),
                     QStringLiteral("secret"),
                     true};

    writePractice(*exam);
    practiceBaseline(*exam);
    if (fileDigest(exam->pagePath) != fileDigest(exam->rawPath))
        qFatal("the baseline's practice page differs from the program's");
    exam->practiceBytes = QFileInfo(exam->pagePath).size();

    writeServer(*exam);
    const QByteArray programRecord = recordDigest(exam->plain);
    forgetExams(exam->plain);
    // The head's values, computed as the page computes them.
    SameRandom random;
    const QString id = examStamp(exam->clock.now()) + QString::number(examNumber(random.next()));
    exam->head = {
        id.toStdString(),
        aspEscaped(kInstructions).toStdString(),
        aspEscaped(kTitle).toStdString(),
        "page.asp",
        "yes",
        "teacher@example.com",
        "smtp.example.com",
        passwordHash(QStringLiteral("secret"), passwordSalt(random)).toStdString(),
        exam->clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString(),
        kTitle.toStdString()};
    serverBaseline(*exam);
    if (fileDigest(exam->pagePath) != fileDigest(exam->rawPath))
        qFatal("the baseline's server page differs from the program's");
    if (recordDigest(exam->plain) != programRecord)
        qFatal("the baseline's record of the server exam differs from the program's");
    forgetExams(exam->plain);
    exam->serverBytes = QFileInfo(exam->pagePath).size();
    return *exam;
}

void BM_PracticePage(benchmark::State& state)
{
    Exam& exam = theExam();
    for (auto _ : state)
        writePractice(exam);
    state.SetBytesProcessed(state.iterations() * exam.practiceBytes);
}

void BM_PracticeBaseline(benchmark::State& state)
{
    Exam& exam = theExam();
    for (auto _ : state)
        practiceBaseline(exam);
    state.SetBytesProcessed(state.iterations() * exam.practiceBytes);
}

void BM_PracticeBytes(benchmark::State& state)
{
    Exam& exam = theExam();
    const std::string bytes(size_t(exam.practiceBytes), 'x');
    for (auto _ : state)
        writeFile(exam.rawPath, bytes.data(), qint64(bytes.size()));
    state.SetBytesProcessed(state.iterations() * exam.practiceBytes);
}

void BM_ServerPage(benchmark::State& state)
{
    Exam& exam = theExam();
    for (auto _ : state) {
        writeServer(exam);
        state.PauseTiming();
        forgetExams(exam.plain);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * exam.serverBytes);
}

void BM_ServerBaseline(benchmark::State& state)
{
    Exam& exam = theExam();
    for (auto _ : state) {
        serverBaseline(exam);
        state.PauseTiming();
        forgetExams(exam.plain);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * exam.serverBytes);
}

void BM_ServerBytes(benchmark::State& state)
{
    Exam& exam = theExam();
    const std::string bytes(size_t(exam.serverBytes), 'x');
    for (auto _ : state)
        writeFile(exam.rawPath, bytes.data(), qint64(bytes.size()));
    state.SetBytesProcessed(state.iterations() * exam.serverBytes);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    const auto options = bench::readRunOptions(argc, argv, {10000, QDir::tempPath(), 0});
    if (!options)
        return 2;
    gOptions = *options;
    if (gOptions.iterations <= 0)
        gOptions.iterations = gOptions.questions >= 100000 ? 1 : 10;
    // The program's runs and its baselines' take turns, three rounds.
    bench::registerAlternating({{"BM_PracticePage", &BM_PracticePage},
                                {"BM_PracticeBaseline", &BM_PracticeBaseline},
                                {"BM_PracticeBytes", &BM_PracticeBytes},
                                {"BM_ServerPage", &BM_ServerPage},
                                {"BM_ServerBaseline", &BM_ServerBaseline},
                                {"BM_ServerBytes", &BM_ServerBytes}},
                               3, gOptions.iterations);
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%d questions. Goals: at most 3 times (a) the same bytes, at most 1.5 times (b) "
                "the C writer.\n",
                gOptions.questions);
    for (const char* page : {"Practice", "Server"}) {
        const std::string ours = std::string("BM_") + page + "Page";
        const std::string what = std::string(page) + " page";
        bench::printRatio(reporter, what.c_str(), ours, "page", std::string("BM_") + page + "Bytes",
                          "(a) the same bytes");
        bench::printRatio(reporter, what.c_str(), ours, "page",
                          std::string("BM_") + page + "Baseline", "(b) the C writer");
    }
    benchmark::Shutdown();
    return 0;
}
