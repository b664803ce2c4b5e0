// The two web pages for exams of 1,000 and 10,000 questions: the program's generators (read
// OUT_BIN, write the page file) against (a) writing the same number of bytes to the same disk
// and (b) one pass over OUT_BIN with the SQLite C API composing the same page (page_baselines),
// whose bytes are checked to be the program's. All three put the file in place the same way
// (a temporary file flushed to the disk, then renamed over the page, the disk asked to start on
// every megabyte as it is written). The ratios are printed at the end.

#include "bench_runs.h"
#include "core/web/asp_values.h"
#include "core/web/page_files.h"
#include "exam_fixtures.h"
#include "page_baselines.h"
#include "platform/clock.h"
#include "platform/random_source.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

using namespace examora;
using namespace examora::test;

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

// A bank whose OUT_BIN holds `count` questions, cycling through the three types, with texts of
// the length a teacher types.
struct Exam {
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

QList<QVariantMap> examRows(int count)
{
    const QString question = QStringLiteral("Which of the following statements about the "
                                            "water cycle is correct for question %1?");
    QList<QVariantMap> rows;
    for (int n = 1; n <= count; ++n) {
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

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

std::string practiceBaseline(Exam& exam)
{
    return bench::composePracticePage(exam.plain, kTitle.toStdString(),
                                      kInstructions.toStdString());
}

std::string serverBaseline(Exam& exam)
{
    return bench::composeServerPage(exam.plain, exam.head);
}

Exam& examOf(int count)
{
    static std::map<int, std::unique_ptr<Exam>> exams;
    auto& exam = exams[count];
    if (exam)
        return *exam;
    exam = std::make_unique<Exam>();
    makeDataFile(exam->folder.path(), QString(600, QLatin1Char('x')) + QStringLiteral("\r\n%>"));
    exam->db = openBank(exam->folder.path());
    fillOutBin(*exam->db, examRows(count));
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
    const QByteArray practice = fileBytes(exam->pagePath);
    if (practice.toStdString() != practiceBaseline(*exam))
        qFatal("the baseline's practice page differs from the program's");
    exam->practiceBytes = practice.size();

    writeServer(*exam);
    const QByteArray server = fileBytes(exam->pagePath);
    // The head's values, computed as the page computes them.
    SameRandom random;
    const QString id = examStamp(exam->clock.now()) + QString::number(examNumber(random.next()));
    exam->head = {id.toStdString(),
                  aspEscaped(kInstructions).toStdString(),
                  aspEscaped(kTitle).toStdString(),
                  "page.asp",
                  "yes",
                  "teacher@example.com",
                  "smtp.example.com",
                  passwordHash(QStringLiteral("secret"), passwordSalt(random)).toStdString()};
    if (server.toStdString() != serverBaseline(*exam))
        qFatal("the baseline's server page differs from the program's");
    exam->serverBytes = server.size();
    return *exam;
}

void BM_PracticePage(benchmark::State& state)
{
    Exam& exam = examOf(int(state.range(0)));
    for (auto _ : state)
        writePractice(exam);
    state.SetBytesProcessed(state.iterations() * exam.practiceBytes);
}

void BM_PracticeBaseline(benchmark::State& state)
{
    Exam& exam = examOf(int(state.range(0)));
    for (auto _ : state) {
        const std::string page = practiceBaseline(exam);
        writeFile(exam.rawPath, page.data(), qint64(page.size()));
    }
    state.SetBytesProcessed(state.iterations() * exam.practiceBytes);
}

void BM_PracticeBytes(benchmark::State& state)
{
    Exam& exam = examOf(int(state.range(0)));
    const std::string bytes(size_t(exam.practiceBytes), 'x');
    for (auto _ : state)
        writeFile(exam.rawPath, bytes.data(), qint64(bytes.size()));
    state.SetBytesProcessed(state.iterations() * exam.practiceBytes);
}

void BM_ServerPage(benchmark::State& state)
{
    Exam& exam = examOf(int(state.range(0)));
    for (auto _ : state)
        writeServer(exam);
    state.SetBytesProcessed(state.iterations() * exam.serverBytes);
}

void BM_ServerBaseline(benchmark::State& state)
{
    Exam& exam = examOf(int(state.range(0)));
    for (auto _ : state) {
        const std::string page = serverBaseline(exam);
        writeFile(exam.rawPath, page.data(), qint64(page.size()));
    }
    state.SetBytesProcessed(state.iterations() * exam.serverBytes);
}

void BM_ServerBytes(benchmark::State& state)
{
    Exam& exam = examOf(int(state.range(0)));
    const std::string bytes(size_t(exam.serverBytes), 'x');
    for (auto _ : state)
        writeFile(exam.rawPath, bytes.data(), qint64(bytes.size()));
    state.SetBytesProcessed(state.iterations() * exam.serverBytes);
}

// The program's runs and its baselines' take turns, three rounds, each run timed on its own.
void registerAll()
{
    for (int round = 0; round < 3; ++round)
        for (const int n : {1000, 10000})
            for (const auto& [name, fn] : {std::pair{"BM_PracticePage", &BM_PracticePage},
                                           std::pair{"BM_PracticeBaseline", &BM_PracticeBaseline},
                                           std::pair{"BM_PracticeBytes", &BM_PracticeBytes},
                                           std::pair{"BM_ServerPage", &BM_ServerPage},
                                           std::pair{"BM_ServerBaseline", &BM_ServerBaseline},
                                           std::pair{"BM_ServerBytes", &BM_ServerBytes}})
                benchmark::RegisterBenchmark(name, fn)->Arg(n)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    registerAll();
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nGoals at 10,000 questions: at most 3 times (a) the same bytes, at most 1.5 "
                "times (b) the C API baseline.\n");
    for (const char* page : {"Practice", "Server"})
        for (const char* n : {"1000", "10000"}) {
            const std::string tail = std::string("/") + n;
            const std::string ours = std::string("BM_") + page + "Page" + tail;
            const std::string what = std::string(page) + " page, " + n + " questions";
            bench::printRatio(reporter, what.c_str(), ours, "page",
                              std::string("BM_") + page + "Bytes" + tail, "(a) the same bytes");
            bench::printRatio(reporter, what.c_str(), ours, "page",
                              std::string("BM_") + page + "Baseline" + tail, "(b) the C API");
        }
    benchmark::Shutdown();
    return 0;
}
