/*
 * Makes an exam's answer sheets, marks them and wears them down into images like a copier's, while
 * keeping a record of what was marked. The usual path is makeSheetExam(), drawPdfPage(), mark() or
 * markExactly(), then scan() with faults, and at the end a JPEG, PDF or TIFF. Sheet positions are
 * in points and images in pixels, so the drawing code converts with the dpi it is given, which
 * must be the one the page was drawn at. The random choices share one generator, so the order of
 * calls decides what each gets.
 */
#include "scanned_sheets.h"

#include "bank.h"
#include "core/exam/create_outbin.h"
#include "paper/paper_exam.h"
#include "paper_bank.h"
#include "scripted_platform.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QtEndian>
#include <opencv2/imgproc.hpp>

#include <numeric>
#include <stdexcept>

namespace examora::test
{

namespace
{

// There are 72 points to an inch: 36 points at 150 dpi are 75 pixels.
double toPixels(double points, int dpi)
{
    return points * dpi / 72.0;
}

// Darkness 0 is white and 1 is black; 0.8 gives level 51. Values outside that range are clamped.
QColor greyOfDarkness(double darkness)
{
    const int level = std::clamp(int(std::lround(255 * (1 - darkness))), 0, 255);
    return QColor(level, level, level);
}

// An ellipse of ink over a bubble, laid over the print as ink lies over it.
void ink(QPainter& painter, QPointF centre, double a, double b, double angle, double darkness)
{
    painter.save();
    // Moved first and turned second, so that the ellipse turns about its own centre and not about
    // the page's corner.
    painter.translate(centre);
    painter.rotate(angle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(greyOfDarkness(darkness));
    painter.drawEllipse(QPointF(0, 0), a, b);
    painter.restore();
}

// The matrix borrows the image's pixels: writing to it changes the image, which must outlive it.
// The step is bytesPerLine() because QImage pads its rows to four bytes.
cv::Mat greyMat(const QImage& grey)
{
    return cv::Mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                   size_t(grey.bytesPerLine()));
}

} // namespace

SheetExam makeSheetExam(Database& db, TestPlatform& platform, int questions, int versions,
                        int sheets, const QString& name)
{
    // Counts the calls in this process, giving each exam a new category name and a different seed
    // for its versions.
    static int categories = 0;
    const QString category = QStringLiteral("Sheets %1").arg(++categories);
    const int key = addCategory(db, category);
    // Unmarks the questions already in the bank, so that the selection finds only those added
    // next. After the adding, it would unmark these as well.
    db.execute(QStringLiteral("UPDATE QUESTIONS SET INCLUDE = '0'"));
    addPaperQuestions(db, key, questions);
    ExamChoice choice;
    choice.useSelected = true;
    choice.selectedCategory = category;
    const SelectionReport report = create_outbin(db, platform.random, choice);
    // Each exam draws its identifier's number from the program's random source.
    platform.random.values << 0.1 * double(categories % 10);
    PaperExamOptions options;
    options.title = QStringLiteral("Scanned Exam");
    options.versions = {versions, true, true, quint64(categories)};
    options.paper = PaperSize::A4;
    options.sheetsPerVersion = sheets;
    const PaperExamResult made =
        save_paper_exam(db, report.questionIds, platform.folder.filePath(name), options,
                        platform.clock, platform.random);
    return {made.examId, made.files.sheets};
}

// seed_ must stay declared before random_ in the class, since random_ is initialised from it.
SheetScanner::SheetScanner(quint64 seed)
    : seed_(seed ? seed : QRandomGenerator::system()->generate64()), random_(seed_)
{
}

// Draws from the shared generator, so a call added or removed shifts all later choices for the
// same seed.
double SheetScanner::uniform(double from, double to)
{
    return std::uniform_real_distribution<double>(from, to)(random_);
}

QImage SheetScanner::drawPdfPage(const QString& pdf, int page, int dpi)
{
    QPdfDocument document;
    if (document.load(pdf) != QPdfDocument::Error::None)
        throw std::runtime_error("cannot load the sheets PDF");
    // A page of 595 by 842 points at 150 dpi becomes 1240 by 1754 pixels.
    const QSize size = (document.pagePointSize(page) * (dpi / 72.0)).toSize();
    const QImage drawn = document.render(page, size);
    QImage paper(size, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, drawn);
    return paper;
}

// Decides on all the marks first and draws them afterwards, so that the lists in the result are
// what a reader of the image should be checked against. `page` is a copy, and the caller's image
// stays as it was.
MarkedPage SheetScanner::mark(QImage page, int dpi, const SheetPage& sheet, const SheetCode& code)
{
    MarkedPage marked;
    marked.code = code;
    const double pen = uniform(0.5, 1.0);
    for (int d = 0; d < kStudentNumberDigits; ++d)
        marked.student += QChar(u'0' + int(random_() % 10));
    marked.digits.assign(sheet.studentNumber.size(), Ink::None);
    // For a number starting with 4, the bubble with digit 0 and value 4 is filled and the others
    // of that digit are not.
    for (std::size_t i = 0; i < sheet.studentNumber.size(); ++i) {
        const DigitBubble& b = sheet.studentNumber[i];
        if (marked.student[b.digit].unicode() - u'0' == b.value)
            marked.digits[i] = Ink::Filled;
    }
    // Each question: now and then none, mostly one letter, sometimes two or three.
    marked.answers.assign(sheet.answers.size(), Ink::None);
    // Bubbles of one question must stand next to each other in the geometry: a run of equal
    // question numbers is taken as one question.
    for (std::size_t first = 0; first < sheet.answers.size();) {
        std::size_t end = first;
        while (end < sheet.answers.size() &&
               sheet.answers[end].question == sheet.answers[first].question)
            ++end;
        const int letters = int(end - first);
        const double draw = uniform(0, 1);
        // A draw of 0.05 fills none, 0.5 one, 0.9 two and 0.97 three letters, but no more than the
        // question has.
        const int filled = draw < 0.1 ? 0 : draw < 0.8 ? 1 : std::min(letters, draw < 0.95 ? 2 : 3);
        // Shuffled positions keep the chosen letters distinct. With first at 8, the order 2, 0, 3,
        // 1 and two to fill, bubbles 10 and 8 are marked.
        std::vector<int> order(static_cast<std::size_t>(letters));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random_);
        for (int k = 0; k < filled; ++k)
            marked.answers[first + size_t(order[size_t(k)])] = Ink::Filled;
        first = end;
    }
    // An erased mark in about one empty bubble in twelve.
    const auto smudge = [&](std::vector<Ink>& inks) {
        for (Ink& i : inks)
            if (i == Ink::None && uniform(0, 1) < 1.0 / 12)
                i = Ink::Smudge;
    };
    // Runs after the filled bubbles are settled, since only those still empty may get a smudge.
    smudge(marked.digits);
    smudge(marked.answers);

    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplying can only darken: the printed circle and letter stay visible under the ink, as a
    // black pixel stays black.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    const auto draw = [&](QPointF centrePt, double radiusPt, Ink kind) {
        if (kind == Ink::None)
            return;
        const double r = toPixels(radiusPt, dpi);
        const QPointF c(toPixels(centrePt.x(), dpi), toPixels(centrePt.y(), dpi));
        if (kind == Ink::Filled) {
            // With a radius of 10 pixels, a spilling mark has half axes of 11 to 13 and 10 to 12.5
            // pixels, before it is turned.
            const bool spill = uniform(0, 1) < 0.25;
            const double a = r * (spill ? uniform(1.1, 1.3) : uniform(0.9, 1.1));
            const double b = r * (spill ? uniform(1.0, 1.25) : uniform(0.88, 1.05));
            ink(painter, c + QPointF(uniform(-0.08, 0.08) * r, uniform(-0.08, 0.08) * r), a, b,
                uniform(0, 180), std::clamp(pen * uniform(0.95, 1.05), 0.0, 1.0));
        } else {
            // Strays further from the centre than a filled mark, by up to 0.3 of the radius each
            // way against 0.08.
            ink(painter, c + QPointF(uniform(-0.3, 0.3) * r, uniform(-0.3, 0.3) * r),
                r * uniform(0.6, 1.1), r * uniform(0.5, 0.9), uniform(0, 180),
                pen * uniform(0.1, 0.3));
        }
    };
    for (std::size_t i = 0; i < sheet.studentNumber.size(); ++i)
        draw(sheet.studentNumber[i].centre, sheet.studentNumber[i].radius, marked.digits[i]);
    for (std::size_t i = 0; i < sheet.answers.size(); ++i)
        draw(sheet.answers[i].centre, sheet.answers[i].radius, marked.answers[i]);
    // A name, written in the name box.
    painter.setPen(QPen(greyOfDarkness(pen), toPixels(1.2, dpi)));
    const QRectF box(toPixels(sheet.nameBox.left(), dpi), toPixels(sheet.nameBox.top(), dpi),
                     toPixels(sheet.nameBox.width(), dpi), toPixels(sheet.nameBox.height(), dpi));
    // A zigzag of eight strokes stands for the handwriting. It runs from 10 to 42 % of the box's
    // width and stays between 30 and 70 % of its height.
    QPainterPath name;
    name.moveTo(box.left() + box.width() * 0.1, box.bottom() - box.height() * 0.3);
    for (int i = 1; i <= 8; ++i)
        name.lineTo(box.left() + box.width() * (0.1 + 0.04 * i),
                    box.bottom() - box.height() * (i % 2 ? 0.7 : 0.3));
    painter.drawPath(name);
    painter.end();
    marked.image = page;
    return marked;
}

// Uses no random numbers, so calling it leaves a scanner's sequence alone. A list shorter than the
// geometry leaves the remaining bubbles empty, and surplus entries are ignored.
QImage SheetScanner::markExactly(QImage page, int dpi, const SheetPage& sheet,
                                 const std::vector<bool>& digits, const std::vector<bool>& answers)
{
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    const auto fill = [&](QPointF c, double r) {
        ink(painter, QPointF(toPixels(c.x(), dpi), toPixels(c.y(), dpi)), toPixels(r, dpi),
            toPixels(r, dpi), 0, 0.9);
    };
    for (std::size_t i = 0; i < digits.size() && i < sheet.studentNumber.size(); ++i)
        if (digits[i])
            fill(sheet.studentNumber[i].centre, sheet.studentNumber[i].radius);
    for (std::size_t i = 0; i < answers.size() && i < sheet.answers.size(); ++i)
        if (answers[i])
            fill(sheet.answers[i].centre, sheet.answers[i].radius);
    return page;
}

ScanFaults SheetScanner::randomFaults(bool upsideDown)
{
    ScanFaults f;
    // The half turn costs no draw of its own, so the other faults come out the same for a seed
    // with or without it.
    f.turn = uniform(-4, 4) + (upsideDown ? 180 : 0);
    f.scale = uniform(0.97, 1.03);
    f.shift = QPointF(uniform(-30, 30), uniform(-30, 30));
    f.blur = uniform(0.3, 1.5);
    f.noise = uniform(2, 10);
    f.stain = uniform(0, 1) < 0.5;
    return f;
}

QImage SheetScanner::scan(const QImage& page, const ScanFaults& faults)
{
    QImage out(page.size(), QImage::Format_RGB32);
    // Corners that the turned or shifted page no longer covers stay white.
    out.fill(Qt::white);
    {
        QPainter painter(&out);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(page.width() / 2.0, page.height() / 2.0);
        // The steps act on the page in reverse: its centre goes to the origin, it is scaled and
        // turned there, then moved back with the shift added. Without the last translate() it
        // would turn about its top left corner.
        painter.translate(centre + faults.shift);
        painter.rotate(faults.turn);
        painter.scale(faults.scale, faults.scale);
        painter.translate(-centre);
        painter.drawImage(0, 0, page);
        // The stain is placed in the pixels of the scan, not in those of the turned page.
        painter.resetTransform();
        if (faults.stain) {
            // Coffee on the page: a grey patch a few inches across.
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            const double side = std::min(page.width(), page.height());
            ink(painter,
                QPointF(uniform(0.2, 0.8) * page.width(), uniform(0.2, 0.8) * page.height()),
                side * uniform(0.1, 0.25), side * uniform(0.08, 0.2), uniform(0, 180),
                uniform(0.1, 0.25));
        }
    }
    QImage grey = out.convertToFormat(QImage::Format_Grayscale8);
    // Blur and noise write through m into grey, which is what gets returned. This holds while
    // their results keep m's size and type; otherwise OpenCV would give m a buffer of its own.
    cv::Mat m = greyMat(grey);
    if (faults.blur > 0)
        cv::GaussianBlur(m, m, cv::Size(0, 0), faults.blur);
    if (faults.noise > 0) {
        cv::Mat noise(m.size(), CV_16SC1);
        // OpenCV has its own generator; setting its state from ours makes the noise follow the
        // seed too.
        cv::theRNG().state = random_();
        cv::randn(noise, 0, faults.noise);
        // Signed 16 bits hold the sums that 8 bits cannot: 3 - 10 becomes 0 and 250 + 12 becomes
        // 255 only on the way back.
        cv::Mat wide;
        m.convertTo(wide, CV_16SC1);
        wide += noise;
        wide.convertTo(m, CV_8UC1); // saturating
    }
    return grey;
}

// Encodes and decodes in memory, so the losses of the format are in the pixels returned.
QImage throughJpeg(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return QImage::fromData(bytes, "JPG");
}

void writeScanPdf(const QString& path, const std::vector<QImage>& pages, int dpi)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Set before the painter starts, as it fixes the size of the viewport that the images are
    // stretched to.
    writer.setResolution(dpi);
    QPainter painter(&writer);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The writer opens with a page already there, so the first image needs no new one.
        if (i > 0)
            writer.newPage();
        painter.drawImage(QRectF(QPointF(0, 0), painter.viewport().size()), pages[i]);
    }
}

// Each page is laid out as its pixels, then its directory, then the offset of the next directory.
// For a page of 3 by 3 the pixels start at 8 and end at 17, a padding byte follows, the directory
// starts at 18 and its link is at 128, so the next page's pixels begin at 132.
void writeMultiPageTiff(const QString& path, const std::vector<QImage>& pages)
{
    // Baseline TIFF, little-endian, one uncompressed strip of 8-bit grey per page.
    QByteArray out("II*\0\0\0\0\0", 8);
    qsizetype linkAt = 4; // where the offset of the next directory goes
    const auto put16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    const auto put32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    for (const QImage& page : pages) {
        const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
        const quint32 data = quint32(out.size());
        // Copied row by row to leave out QImage's padding, as the strip must hold exactly w * h
        // bytes.
        for (int y = 0; y < grey.height(); ++y)
            out.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
        // TIFF wants directories at even offsets.
        if (out.size() % 2)
            out.append('\0');
        const quint32 directory = quint32(out.size());
        // Fills in the header's offset for the first page, and for later ones the zero that closed
        // the directory before.
        qToLittleEndian(directory, out.data() + linkAt);
        struct Entry {
            quint16 tag, type;
            quint32 count, value;
        };
        const quint32 w = quint32(grey.width()), h = quint32(grey.height());
        // TIFF requires the entries in ascending order of their tags.
        const std::vector<Entry> entries = {
            {256, 4, 1, w},    {257, 4, 1, h}, {258, 3, 1, 8}, {259, 3, 1, 1},     {262, 3, 1, 1},
            {273, 4, 1, data}, {277, 3, 1, 1}, {278, 4, 1, h}, {279, 4, 1, w * h},
        };
        put16(quint16(entries.size()));
        for (const Entry& e : entries) {
            put16(e.tag);
            put16(e.type);
            put32(e.count);
            // A 16-bit value takes the first half of the four-byte field, and the rest is filled
            // up with zeros.
            if (e.type == 3) {
                put16(quint16(e.value));
                put16(0);
            } else {
                put32(e.value);
            }
        }
        // The zero is overwritten if another page follows; the last one stays and ends the chain.
        linkAt = out.size();
        put32(0);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        throw std::runtime_error("cannot write the TIFF file");
}

} // namespace examora::test
