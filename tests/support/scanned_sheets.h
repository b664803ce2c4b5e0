#pragma once

// Scans made from our own answer sheets: a paper exam with sheets written by the paper exams'
// code, its pages drawn from the PDF at a chosen resolution, filled in as a student would
// (ellipses of pen or pencil, some spilling over their circle, an erased mark here and there)
// and put through what a copier does to a page (a turn, a little scale and shift, blur, noise,
// a grey stain). Every choice comes from one seeded generator, so that a run can be repeated.

#include "core/store/database.h"
#include "paper/sheet_code.h"
#include "paper/sheet_geometry.h"

#include <QImage>
#include <QString>
#include <random>
#include <vector>

namespace examora::test
{

struct TestPlatform;

// A paper exam with answer sheets in `db`: `questions` new marked questions of a new category,
// `versions` versions, `sheets` sheets each; returns the exam's identifier, its sheets PDF in
// the platform's folder.
struct SheetExam {
    QString id;
    QString sheetsPdf;
};
SheetExam makeSheetExam(Database& db, TestPlatform& platform, int questions, int versions,
                        int sheets, const QString& name = QStringLiteral("exam.pdf"));

// What the generator put into a bubble.
enum class Ink { None, Filled, Smudge };

// A page of answer sheet as a student marked it.
struct MarkedPage {
    SheetCode code;
    QString student;          // the eight digits filled
    std::vector<Ink> digits;  // SheetPage::studentNumber's order
    std::vector<Ink> answers; // SheetPage::answers' order
    QImage image;
};

// How a copier took the page.
struct ScanFaults {
    double turn = 0;  // degrees, 180 added for a page put in upside down
    double scale = 1; // 0.97 to 1.03
    QPointF shift;    // pixels
    double blur = 0;  // Gaussian sigma in pixels
    double noise = 0; // standard deviation in grey levels
    bool stain = false;
};

class SheetScanner
{
public:
    // A seed from the system when none is given; seed() says which, for the log.
    explicit SheetScanner(quint64 seed = 0);
    quint64 seed() const { return seed_; }
    std::mt19937_64& random() { return random_; }
    double uniform(double from, double to);

    // Page `page` (from 0) of the PDF, drawn on white at `dpi`.
    static QImage drawPdfPage(const QString& pdf, int page, int dpi);

    // Fills the student number and random answers in with one pen: its darkness 50 to 100 %,
    // each mark an ellipse about its circle (a quarter of them spilling over), and a few empty
    // bubbles with an erased mark (a light smudge, at most a third of the pen's darkness).
    MarkedPage mark(QImage page, int dpi, const SheetPage& sheet, const SheetCode& code);

    // Fills exactly the bubbles given (digits and answers in the geometry's order) with a dark
    // pen, for tests that need a chosen answer.
    static QImage markExactly(QImage page, int dpi, const SheetPage& sheet,
                              const std::vector<bool>& digits, const std::vector<bool>& answers);

    // Random faults of a copier: a turn of up to 4 degrees (and 180 more when `upsideDown`),
    // scale 97 to 103 %, a shift, blur, noise and sometimes a stain.
    ScanFaults randomFaults(bool upsideDown);
    QImage scan(const QImage& page, const ScanFaults& faults);

private:
    quint64 seed_;
    std::mt19937_64 random_;
};

// The image as a copier's JPEG file gives it back, at `quality`.
QImage throughJpeg(const QImage& image, int quality);

// Writes the images as the pages of one PDF, each filling an A4 page (as a copier's PDF does).
void writeScanPdf(const QString& path, const std::vector<QImage>& pages, int dpi);

// Writes the grey images as the pages of one uncompressed TIFF file.
void writeMultiPageTiff(const QString& path, const std::vector<QImage>& pages);

} // namespace examora::test
