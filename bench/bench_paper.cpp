// A paper exam of 100 questions in 4 versions with their keys and 30 answer sheets a version:
// the program's whole run (the record, the versions, the layout, the three PDFs written
// together) against Qt's PDF writer drawing the same prepared lines and shapes directly onto
// the same pages in the same fonts, each file put in place through QSaveFile (flushed to the
// disk, then renamed). Prints the ratio at the end.
//
//   bench_paper [--questions=N] [--folder=DIR] [--iterations=N] [benchmark flags]

#include "bank.h"
#include "bench_runs.h"
#include "core/exam/create_outbin.h"
#include "core/exams/exam_record_repository.h"
#include "paper/exam_documents.h"
#include "paper/paper_exam.h"
#include "paper_bank.h"
#include "platform/clock.h"
#include "platform/random_source.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextLine>
#include <benchmark/benchmark.h>
#include <memory>

using namespace examora;
using namespace examora::test;

namespace
{

// Builds one exam in a temporary folder, then times two ways of turning it into PDF files and
// prints how they compare. main fills a question bank, picks the question ids and saves the exam
// once; the stored record of that save becomes the prepared pages. Both timed functions reach this
// setup through the global g, so g has to be set and the prepared pages filled before the
// benchmarks run. One function repeats the whole save, the other only paints the prepared pages.
constexpr int kVersions = 4;
constexpr int kSheets = 30;

// Lives in main for the whole run. Members are destroyed in reverse order, so db goes before
// folder removes the directory that holds its data file.
struct Bench {
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<Database> db;
    std::vector<qint64> questionIds;
    PaperExamOptions options;
    SystemClock clock;
    SeededRandom random{1};
    PaperDocuments prepared; // what the baseline draws
    int written = 0;
};
Bench* g = nullptr;

// The baseline's drawing: every prepared line and shape straight onto the page.
void drawDirectly(const QString& path, const PaperDocument& document)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    {
        // The inner block ends the painter and then the writer before commit(); the end of the PDF
        // is written only at that point, so committing inside the block would put an incomplete
        // file in place.
        QPdfWriter writer(&file);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setPageSize(pageSizeOf(document.paper));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 72 dots per inch one painter unit is one point, and the prepared coordinates are used
        // without scaling.
        writer.setResolution(72);
        QPainter painter(&writer);
        // The writer starts with a page already open, so three pages need two newPage() calls; one
        // before the first page would leave a blank sheet in front.
        bool first = true;
        // pages holds indexes into contents, so one content can be drawn on several pages: {0, 1,
        // 0} would paint content 0 twice.
        for (const std::size_t index : document.pages) {
            if (!first)
                writer.newPage();
            first = false;
            const PageContent& page = document.contents[index];
            painter.setPen(QPen(Qt::black, 0.5));
            for (const QLineF& rule : page.rules)
                painter.drawLine(rule);
            for (const QRectF& box : page.boxes)
                painter.drawRect(box);
            for (const Circle& c : page.circles)
                painter.drawEllipse(c.centre, c.radius, c.radius);
            // A fill has no outline, so a mark covers exactly its rectangle, while the half-point
            // pen takes the boxes above a quarter point past theirs.
            for (const QRectF& mark : page.marks)
                painter.fillRect(mark, Qt::black);
            if (page.code)
                painter.fillPath(*page.code, Qt::black);
            for (const PlacedLine& line : page.lines) {
                const QTextLine laid = line.layout->lineAt(line.line);
                // draw() adds the line's own position within its layout to the point given. A line
                // at y 28 in the layout that belongs at 100 on the page is drawn at 72, and 72 +
                // 28 = 100.
                laid.draw(&painter, QPointF(line.topLeft.x(), line.topLeft.y() - laid.y()));
            }
        }
    }
    if (!file.commit())
        qFatal("cannot put %s in place", qPrintable(path));
}

void BM_PaperExam(benchmark::State& state)
{
    for (auto _ : state) {
        // The remainder alternates between exam0.pdf and exam1.pdf, so from the third save on a
        // file from an earlier iteration is replaced and the folder gathers no further PDFs.
        const QString path =
            g->folder->filePath(QStringLiteral("exam%1.pdf").arg(g->written++ % 2));
        save_paper_exam(*g->db, g->questionIds, path, g->options, g->clock, g->random);
    }
}

void BM_QtDrawsTheSameLines(benchmark::State& state)
{
    for (auto _ : state) {
        drawDirectly(g->folder->filePath(QStringLiteral("plain.pdf")), g->prepared.test);
        drawDirectly(g->folder->filePath(QStringLiteral("plain-key.pdf")), g->prepared.key);
        drawDirectly(g->folder->filePath(QStringLiteral("plain-sheets.pdf")), *g->prepared.sheets);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to come before the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Takes the benchmark flags it knows out of argv, leaving the rest for readRunOptions.
    benchmark::Initialize(&argc, argv);
    const std::optional<bench::RunOptions> run =
        bench::readRunOptions(argc, argv, {100, QDir::currentPath(), 5});
    if (!run)
        return 2;

    Bench bench;
    g = &bench;
    bench.folder =
        std::make_unique<QTemporaryDir>(QDir(run->folder).filePath("bench-paper-XXXXXX"));
    if (!bench.folder->isValid())
        qFatal("cannot make a folder under %s", qPrintable(run->folder));
    makeDataFile(bench.folder->path());
    bench.db = openBank(bench.folder->path());
    addPaperQuestions(*bench.db, addCategory(*bench.db, QStringLiteral("Exam")), run->questions);
    ExamChoice choice;
    choice.useSelected = true;
    choice.selectedCategory = kAllCategories;
    bench.questionIds = create_outbin(*bench.db, bench.random, choice).questionIds;
    bench.options.title = QStringLiteral("Earth Science Final");
    bench.options.instructions = QStringLiteral("Answer every question.");
    bench.options.versions = {kVersions, true, true, 20261222};
    bench.options.sheetsPerVersion = kSheets;

    // The baseline draws what the program laid out for the same exam.
    const PaperExamResult made = save_paper_exam(
        *bench.db, bench.questionIds, bench.folder->filePath(QStringLiteral("first.pdf")),
        bench.options, bench.clock, bench.random);
    const auto exam = ExamRecordRepository(*bench.db).find(made.examId);
    // The layout is done here, once and outside the timed loop, so the baseline's time holds
    // drawing and file writing only.
    bench.prepared = prepareDocuments(*exam, bench.options.instructions, bench.options.paper);
    std::printf("%d questions, %d versions, %d sheets a version: %zu + %zu + %zu pages\n",
                run->questions, kVersions, kSheets, bench.prepared.test.pages.size(),
                bench.prepared.key.pages.size(), bench.prepared.sheets->pages.size());
    std::fflush(stdout);

    // Registered at run time because the iteration count comes from the command line. Real time is
    // used so that waiting for the disk counts, which CPU time would miss.
    for (auto [name, fn] : {std::pair{"BM_PaperExam", &BM_PaperExam},
                            std::pair{"BM_QtDrawsTheSameLines", &BM_QtDrawsTheSameLines}})
        benchmark::RegisterBenchmark(name, fn)
            ->Iterations(run->iterations)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nGoal: the paper exam takes at most 1.5 times as long as Qt drawing the same "
                "prepared lines (ratio at most 1.5).\n");
    bench::printRatio(reporter, "Paper exam", "BM_PaperExam", "exam, key and sheets",
                      "BM_QtDrawsTheSameLines", "the same lines drawn directly");
    return 0;
}
