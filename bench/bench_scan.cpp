// Reading scanned answer sheets: N pages at 200 dpi (our own sheets, filled in and put through
// a copier's faults, saved as JPEG files) read by the program (decoded by Qt, the corner marks,
// the QR code, the page straightened, every bubble measured and sorted, the sheets graded)
// against the same OpenCV and libzbar operations written plainly, without the program's types:
// decode, threshold and contours for the marks, the QR code on the same four corners, the
// same warp, the same paper level and the same discs sampled. The same again with the pages in
// one PDF, drawn by QtPdf at 200 dpi on both sides. Both on one thread and on
// --threads threads of Qt's pool (4 by default: the machine is shared); prints pages per
// second and the ratios at the end.
//
//   bench_scan [--pages=N] [--threads=N] [--folder=DIR] [--iterations=N] [benchmark flags]

#include "bank.h"
#include "bench_runs.h"
#include "core/exams/exam_record_repository.h"
#include "scan/graded_sheet.h"
#include "scan/scan_run.h"
#include "scan/sheet_catalog.h"
#include "scanned_sheets.h"
#include "scripted_platform.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPdfDocument>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <benchmark/benchmark.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <zbar.h>

#include <atomic>
#include <memory>
#include <numeric>

using namespace examora;
using namespace examora::test;

namespace
{

// The blank sheet, the scans and the PDF pages are all drawn at this resolution, so both input
// forms hold images of about the same size.
constexpr int kDpi = 200;
constexpr double kScale = 2.0; // pixels a point of the straightened page, as the program uses

struct Bench {
    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<Database> db;
    std::shared_ptr<const SheetCatalog> catalog;
    QStringList files;
    QString pdf; // the same pages as one PDF
    // The baseline's layout: the corner marks and every bubble, in pixels of the straight page.
    cv::Point2f corners[4];
    cv::Size page;
    // The student number's digits followed by the answers. The order does not matter to the
    // baseline, which just counts the dark ones.
    std::vector<cv::Point2f> bubbles;
    float radius = 0;
    // Both sides add their results here so that the work has a visible effect and cannot be
    // optimised away.
    std::atomic<long> sink{0};
};
// The pool's threads read the layout through this pointer without a lock. That works because main
// fills it in before the first page is read and does not change it afterwards.
Bench* g = nullptr;

std::vector<std::pair<std::string, std::string>> codesIn(const cv::Mat& grey)
{
    std::vector<std::pair<std::string, std::string>> found;
    // The caller passes a region of a larger image, whose rows are not adjacent in memory. The
    // copy packs them, as libzbar takes one continuous block.
    cv::Mat packed = grey.clone();
    zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
    // ZBAR_NONE addresses all code types at once, so everything is switched off first and QR
    // switched on after; the other way round would disable QR as well.
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_t* image = zbar::zbar_image_create();
    zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image, unsigned(packed.cols), unsigned(packed.rows));
    // No cleanup handler is given: the pixels stay with packed, which has to outlive the image.
    zbar::zbar_image_set_data(image, packed.data, packed.total(), nullptr);
    if (zbar::zbar_scan_image(scanner, image) > 0)
        for (auto* s = zbar::zbar_image_first_symbol(image); s; s = zbar::zbar_symbol_next(s))
            found.emplace_back(zbar::zbar_symbol_get_data(s),
                               std::to_string(zbar::zbar_symbol_get_loc_x(s, 0)));
    zbar::zbar_image_destroy(image);
    zbar::zbar_image_scanner_destroy(scanner);
    return found;
}

// One page read plainly: the number of dark bubbles.
int bareReadGrey(const cv::Mat& grey)
{
    cv::Mat ink;
    // Inverted, because findContours follows non-zero pixels and the ink is dark. Otsu's method
    // picks the threshold from the page itself, so the 0 passed is ignored.
    cv::threshold(grey, ink, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(ink, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    // The expected side of a corner mark in pixels, scaled from the page's diagonal, which is the
    // same for a page lying on its side. An image of 1654 x 2339 has a diagonal of about 2865 and
    // gives about 50, so sides from about 28 to 90 pass the test below.
    const float side = 18.0f * float(std::hypot(grey.cols, grey.rows)) / 1030.0f;
    std::vector<cv::Point2f> squares;
    std::vector<float> sides;
    for (const auto& c : contours) {
        const cv::RotatedRect box = cv::minAreaRect(c);
        if (box.size.width < 0.55f * side || box.size.width > 1.8f * side ||
            box.size.height < 0.55f * side || box.size.height > 1.8f * side)
            continue;
        const double area = cv::contourArea(c);
        // Keeps solid squares. A circle fills only about 79% of its box and fails the 85%, and an
        // empty frame encloses enough area but holds too little ink for the second test.
        if (area < 0.85 * box.size.area() ||
            cv::countNonZero(ink(cv::boundingRect(c) & cv::Rect(0, 0, ink.cols, ink.rows))) <
                0.85 * area)
            continue;
        // The centre of gravity is finer than whole pixels and holds for a tilted square too. m00
        // is the area, which the tests above keep from being zero.
        const cv::Moments m = cv::moments(c);
        squares.emplace_back(float(m.m10 / m.m00), float(m.m01 / m.m00));
        sides.push_back(std::sqrt(float(area)));
    }
    if (squares.size() < 4)
        return -1;
    // With x to the right and y downwards, the smallest x + y is the top left, the largest x - y
    // the top right, the largest x + y the bottom right and the largest y - x the bottom left.
    // This clockwise order is what the rotation below counts on. Further squares inside the page
    // lose to the outermost ones.
    cv::Point2f mark[4] = {squares[0], squares[0], squares[0], squares[0]};
    float markSide = sides[0];
    for (std::size_t i = 0; i < squares.size(); ++i) {
        const cv::Point2f p = squares[i];
        if (p.x + p.y < mark[0].x + mark[0].y)
            mark[0] = p;
        if (p.x - p.y > mark[1].x - mark[1].y)
            mark[1] = p;
        if (p.x + p.y > mark[2].x + mark[2].y)
            mark[2] = p;
        if (p.y - p.x > mark[3].y - mark[3].x)
            mark[3] = p;
        markSide = std::max(markSide, sides[i]);
    }
    // The code inward of each mark; the mark nearest it is the sheet's top-right.
    const cv::Point2f middle = (mark[0] + mark[1] + mark[2] + mark[3]) / 4.0f;
    int topRight = -1;
    for (int i = 0; i < 4 && topRight < 0; ++i) {
        // The window reaches far towards the middle of the page and a little way outwards. With a
        // mark of 50 pixels that is 375 inwards and about 69 back. The comparison with middle
        // decides which side is inward, and the intersection cuts off what lies outside the image.
        const float reach = 135 * markSide / 18, back = 25 * markSide / 18;
        const float x0 = middle.x > mark[i].x ? mark[i].x - back : mark[i].x - reach;
        const float y0 = middle.y > mark[i].y ? mark[i].y - back : mark[i].y - reach;
        const cv::Rect area = cv::Rect(int(x0), int(y0), int(reach + back), int(reach + back)) &
                              cv::Rect(0, 0, grey.cols, grey.rows);
        // The search stops at the first corner with a code, so an upright page takes two scans and
        // a turned one up to four.
        if (!codesIn(grey(area)).empty())
            topRight = i;
    }
    if (topRight < 0)
        return -1;
    const auto at = [&](int after) { return mark[(topRight + after) % 4]; };
    // The order is top left, top right, bottom left, bottom right of the sheet, matching
    // g->corners. Upright, topRight is 1 and this gives marks 0, 1, 3, 2. Upside down it is 3 and
    // gives 2, 3, 1, 0, so the warp also turns the page.
    const cv::Point2f from[4] = {at(3), at(0), at(2), at(1)};
    cv::Mat straight;
    // Parts of the straight page that lie outside the scan are filled with white and so do not
    // read as dark bubbles.
    cv::warpPerspective(grey, straight, cv::getPerspectiveTransform(from, g->corners), g->page,
                        cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(255));
    cv::Mat small, level;
    cv::resize(straight, small, cv::Size(), 0.25, 0.25, cv::INTER_AREA);
    // Closing replaces dark spots narrower than the 13-pixel square by the brightness around them.
    // At a quarter of the size that is 52 pixels of the straight page, so writing and filled
    // bubbles vanish and the local brightness of the paper remains. The blur evens out the blocks
    // this leaves.
    cv::morphologyEx(small, level, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(13, 13)));
    cv::GaussianBlur(level, level, cv::Size(0, 0), 2);
    int dark = 0;
    // Just the inner three quarters of the bubble are sampled, which keeps the disc off its rim.
    const float r = g->radius * 0.75f;
    for (const cv::Point2f& b : g->bubbles) {
        const cv::Rect box = cv::Rect(int(b.x - r), int(b.y - r), int(2 * r) + 1, int(2 * r) + 1) &
                             cv::Rect(0, 0, straight.cols, straight.rows);
        cv::Mat disc = cv::Mat::zeros(box.size(), CV_8UC1);
        // The mask has the size of the clipped box, so the centre is given relative to the box and
        // stays right at the page's edge.
        cv::circle(disc, b - cv::Point2f(float(box.x), float(box.y)), int(r), cv::Scalar(255),
                   cv::FILLED);
        // level is a quarter of the page's size, hence the division; at takes the row first.
        const double paper = level.at<uchar>(int(b.y / 4), int(b.x / 4));
        // Measured against the paper beside it, so a shadow does not count as a mark: on paper of
        // 200 the disc has to average below 120, on paper of 100 below 60.
        if (paper - cv::mean(straight(box), disc)[0] > 0.4 * paper)
            ++dark;
    }
    return dark;
}

int bareRead(const std::string& path)
{
    return bareReadGrey(cv::imread(path, cv::IMREAD_GRAYSCALE));
}

// A page of the scans' PDF drawn by QtPdf at 200 dpi, then read plainly.
int bareReadPdfPage(int page)
{
    // Each call opens a document of its own, so pages drawn at the same time on several threads
    // share none.
    QPdfDocument pdf;
    pdf.load(g->pdf);
    // PDF sizes are in points, 72 to the inch: a width of 595 becomes 1653 pixels.
    const QSize size = (pdf.pagePointSize(page) * (kDpi / 72.0)).toSize();
    // QtPdf draws on transparency: the page goes onto white first, as the program does.
    QImage paper(size, QImage::Format_RGB32);
    paper.fill(Qt::white);
    // The painter is a temporary and ends with this statement, so the drawing is finished before
    // paper is converted.
    QPainter(&paper).drawImage(0, 0, pdf.render(page, size));
    const QImage grey = paper.convertToFormat(QImage::Format_Grayscale8);
    // The matrix borrows the image's pixels, so grey has to live until the call returns. The row
    // length is passed because QImage pads its rows to a multiple of four bytes. bareReadGrey only
    // reads, which is what permits the cast.
    return bareReadGrey(cv::Mat(grey.height(), grey.width(), CV_8UC1,
                                const_cast<uchar*>(grey.constBits()), size_t(grey.bytesPerLine())));
}

void BM_ReadSheets(benchmark::State& state)
{
    // The argument is the size of the global pool, set again in each benchmark because the one
    // before may have left another.
    QThreadPool::globalInstance()->setMaxThreadCount(int(state.range(0)));
    for (auto _ : state) {
        const auto reads = readAllPages(listPages(g->files), g->catalog);
        const auto sheets = gradeSheets(reads, *g->catalog);
        g->sink += long(sheets.size());
    }
    // The rate multiplies the pages by the iterations and divides by the time: 40 pages in 2
    // seconds an iteration show as 20.
    state.counters["pages/s"] =
        benchmark::Counter(double(g->files.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BareOpenCv(benchmark::State& state)
{
    QThreadPool::globalInstance()->setMaxThreadCount(int(state.range(0)));
    // The paths are converted ahead of the loop, outside the measured time.
    std::vector<std::string> paths;
    for (const QString& f : g->files)
        paths.push_back(f.toStdString());
    for (auto _ : state) {
        const std::vector<int> counts = QtConcurrent::blockingMapped(paths, bareRead);
        for (int c : counts)
            g->sink += c;
    }
    state.counters["pages/s"] =
        benchmark::Counter(double(g->files.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// The same pages as one PDF, as a copier scans a class.
void BM_ReadSheetsPdf(benchmark::State& state)
{
    QThreadPool::globalInstance()->setMaxThreadCount(int(state.range(0)));
    for (auto _ : state) {
        const auto reads = readAllPages(listPages({g->pdf}), g->catalog);
        g->sink += long(gradeSheets(reads, *g->catalog).size());
    }
    state.counters["pages/s"] =
        benchmark::Counter(double(g->files.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BarePdf(benchmark::State& state)
{
    QThreadPool::globalInstance()->setMaxThreadCount(int(state.range(0)));
    // The PDF has one page for each scan file, so the number of files also gives the page numbers,
    // counted from 0.
    std::vector<int> pages(size_t(g->files.size()));
    std::iota(pages.begin(), pages.end(), 0);
    for (auto _ : state) {
        const std::vector<int> counts = QtConcurrent::blockingMapped(pages, bareReadPdfPage);
        for (int c : counts)
            g->sink += c;
    }
    state.counters["pages/s"] =
        benchmark::Counter(double(g->files.size()), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt chooses its platform while the application object is built, so this has to come first.
    // Offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    int pages = 40, threads = 4;
    // readRunOptions rejects arguments it does not know, so the two options of this program are
    // picked out first. It starts at index 1, which is why the program's name stays in front.
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--pages=")))
            pages = arg.mid(8).toInt();
        else if (arg.startsWith(QLatin1String("--threads=")))
            threads = arg.mid(10).toInt();
        else
            rest.push_back(argv[i]);
    }
    const std::optional<bench::RunOptions> run =
        bench::readRunOptions(int(rest.size()), rest.data(), {0, QDir::currentPath(), 3});
    // A value that is no number reads as 0 and ends here as well.
    if (!run || pages < 1 || threads < 1)
        return 2;

    Bench bench;
    g = &bench;
    bench.platform = std::make_unique<TestPlatform>();
    makeDataFile(bench.platform->folder.path());
    bench.db = openBank(bench.platform->folder.path());
    const SheetExam exam = makeSheetExam(*bench.db, *bench.platform, 40, 1, 1);
    // Loaded after the exam was made, so that the sheet's layout can be looked up by its code.
    bench.catalog = SheetCatalog::fromStore(*bench.db);
    const SheetCode code{exam.id, 0, kSheetLayout, 1, 1};
    const SheetPage& sheet = bench.catalog->geometry(code)->pages[0];
    // The layout is in points and the straight page has two pixels a point. bareReadGrey pairs
    // these four by index with the marks it found, so their order must stay top left, top right,
    // bottom left, bottom right.
    for (int i = 0; i < 4; ++i)
        bench.corners[i] = cv::Point2f(float(sheet.corners[size_t(i)].centre.x() * kScale),
                                       float(sheet.corners[size_t(i)].centre.y() * kScale));
    const QSizeF paper = bench.catalog->geometry(code)->page;
    bench.page = cv::Size(int(std::lround(paper.width() * kScale)),
                          int(std::lround(paper.height() * kScale)));
    for (const DigitBubble& b : sheet.studentNumber)
        bench.bubbles.emplace_back(float(b.centre.x() * kScale), float(b.centre.y() * kScale));
    for (const AnswerBubble& b : sheet.answers)
        bench.bubbles.emplace_back(float(b.centre.x() * kScale), float(b.centre.y() * kScale));
    // The radius of the first answer bubble serves for all, the digits included.
    bench.radius = float(sheet.answers[0].radius * kScale);

    // The scans: sheets filled in and taken by a copier, one JPEG file a page.
    SheetScanner scanner(20261226);
    const QImage blank = SheetScanner::drawPdfPage(exam.sheetsPdf, 0, kDpi);
    std::vector<QImage> scans;
    for (int p = 0; p < pages; ++p) {
        const MarkedPage marked = scanner.mark(blank, kDpi, sheet, code);
        const QString file = bench.platform->folder.filePath(
            QStringLiteral("scan-%1.jpg").arg(p, 4, 10, QLatin1Char('0')));
        // Pages 4, 9, 14 and so on pass true, one in five; the rest pass false.
        scans.push_back(scanner.scan(marked.image, scanner.randomFaults(p % 5 == 4)));
        if (!scans.back().save(file, "JPG", 75))
            qFatal("cannot write %s", qPrintable(file));
        bench.files << file;
    }
    bench.pdf = bench.platform->folder.filePath(QStringLiteral("class.pdf"));
    writeScanPdf(bench.pdf, scans, kDpi);
    // From here on the pages are read from disk, so the images need not take up memory during the
    // timing.
    scans.clear();
    // Both sides must read every page, or the comparison says nothing.
    int bare = 0;
    for (const QString& f : bench.files)
        bare += bareRead(f.toStdString()) >= 0;
    int ours = 0;
    for (const PageRead& read : readAllPages(listPages(bench.files), bench.catalog))
        ours += read.trouble == PageTrouble::None;
    for (int p = 0; p < pages; ++p)
        bare += bareReadPdfPage(p) >= 0;
    for (const PageRead& read : readAllPages(listPages({bench.pdf}), bench.catalog))
        ours += read.trouble == PageTrouble::None;
    // Each page is read twice by each side, once from its JPEG file and once from the PDF: 40
    // pages must give 80 and 80.
    if (bare != 2 * pages || ours != 2 * pages)
        qFatal("pages read: %d by the program, %d plainly, of %d", ours, bare, 2 * pages);
    std::printf("%d pages at %d dpi (%d x %d pixels), %zu bubbles a page; %d threads besides one\n",
                pages, kDpi, blank.width(), blank.height(), bench.bubbles.size(), threads);
    std::fflush(stdout);

    // Each function runs once on one thread and once on the chosen number, under names ending in
    // "/1" and, by default, "/4". With --threads=1 both runs gather under the same name.
    for (auto [name, fn] :
         {std::pair{"BM_ReadSheets", &BM_ReadSheets}, std::pair{"BM_BareOpenCv", &BM_BareOpenCv},
          std::pair{"BM_ReadSheetsPdf", &BM_ReadSheetsPdf}, std::pair{"BM_BarePdf", &BM_BarePdf}})
        benchmark::RegisterBenchmark(name, fn)
            ->Arg(1)
            ->Arg(threads)
            ->Iterations(run->iterations)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nGoal: reading the sheets takes at most 1.5 times as long as the same "
                "operations written plainly (ratio at most 1.5).\n");
    // The endings have to match the names the reporter builds from the thread argument.
    const std::string one = "/1", many = "/" + std::to_string(threads);
    bench::printRatio(reporter, "One thread", "BM_ReadSheets" + one, "the program",
                      "BM_BareOpenCv" + one, "plain OpenCV and libzbar");
    bench::printRatio(reporter, "Many threads", "BM_ReadSheets" + many, "the program",
                      "BM_BareOpenCv" + many, "plain OpenCV and libzbar");
    bench::printRatio(reporter, "One PDF, one thread", "BM_ReadSheetsPdf" + one, "the program",
                      "BM_BarePdf" + one, "QtPdf, plain OpenCV and libzbar");
    bench::printRatio(reporter, "One PDF, many threads", "BM_ReadSheetsPdf" + many, "the program",
                      "BM_BarePdf" + many, "QtPdf, plain OpenCV and libzbar");
    // Benchmarks left out by a filter have no time and print nothing. The time is milliseconds for
    // one pass over all pages: 40 pages in 2000 ms are 20.0 per second.
    for (const char* name : {"BM_ReadSheets", "BM_BareOpenCv", "BM_ReadSheetsPdf", "BM_BarePdf"})
        for (const std::string& arg : {one, many})
            if (const auto t = reporter.time(name + arg))
                std::printf("%s%s: %.1f pages per second\n", name, arg.c_str(),
                            pages * 1000.0 / t->real);
    return 0;
}
