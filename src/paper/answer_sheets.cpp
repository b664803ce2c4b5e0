/*
 * Draws the answer sheets by placing ready-made labels, boxes and bubbles at the positions
 * sheetGeometry gives. Each version's pages are built once in document.contents, and
 * document.pages then lists their indices once per copy. Text that recurs across sheets is laid
 * once in the shared LaidText, while headings and instructions, which have their own margins, get
 * a LaidText per page.
 */
#include "paper/answer_sheets.h"

#include "paper/exam_documents.h"
#include "paper/paper_fonts.h"
#include "paper/qr_code.h"
#include "paper/sheet_code.h"

namespace examora
{

namespace
{

// A label laid once and placed wherever it is needed: centred on a point, or right-aligned
// and centred on a box's middle line.
struct Label {
    BlockLine line;
    qreal width;
};

Label layLabel(LaidText& text, const QString& caption, const QFont& font)
{
    // The label is laid at x = 0 and its width measured separately, since the helpers below work
    // out the real position from the width and ignore line.x.
    const BlockLine line = text.label(caption, font, 0);
    return {line, LaidText::widthOf(caption, font)};
}

// Turns a centre into the top-left corner a placed line needs: a label 4 wide and 8 high centred
// on (100, 50) is placed at (98, 46). The 0 is the line index, as a label has a single line.
PlacedLine centredOn(const Label& label, const QPointF& centre)
{
    return {label.line.layout, 0,
            QPointF(centre.x() - label.width / 2, centre.y() - label.line.height / 2)};
}

PlacedLine rightIn(const Label& label, const QRectF& box)
{
    return {label.line.layout, 0,
            QPointF(box.right() - label.width, box.center().y() - label.line.height / 2)};
}

PlacedLine topLeftIn(const Label& label, const QRectF& box)
{
    return {label.line.layout, 0, box.topLeft()};
}

QRectF squareAround(const CornerMark& mark)
{
    return QRectF(mark.centre.x() - mark.side / 2, mark.centre.y() - mark.side / 2, mark.side,
                  mark.side);
}

} // namespace

std::vector<int> responseCounts(const std::vector<PlacedQuestion>& version)
{
    std::vector<int> counts;
    counts.reserve(version.size());
    for (const PlacedQuestion& q : version)
        counts.push_back(int(q.responseOrder.size()));
    // The counts follow the version's own question order, so a version whose questions are
    // shuffled may need a different geometry from its neighbour.
    return counts;
}

PaperDocument sheetDocument(const ExamRecord& exam, PaperSize paper, std::shared_ptr<LaidText> text)
{
    PaperDocument document;
    document.title = exam.title + QStringLiteral(": Answer Sheets");
    document.paper = paper;
    // The document takes a share of each LaidText whose layouts its lines use. A new LaidText must
    // be added to texts in the same way as the heading and the instructions below.
    document.texts.push_back(text);

    const QFont title = paperFont(10, true);
    const QFont caption = paperFont(8);
    const QFont small = paperFont(7);
    const QFont bubble = paperFont(6);
    std::vector<Label> letters, digits;
    for (int i = 0; i < 5; ++i)
        letters.push_back(layLabel(*text, QString(QChar(u'A' + i)), bubble));
    for (int i = 0; i <= 9; ++i)
        digits.push_back(layLabel(*text, QString::number(i), bubble));
    const Label name = layLabel(*text, QStringLiteral("Name"), small);
    const Label number = layLabel(*text, QStringLiteral("Student number"), caption);
    // Filled on demand and kept across versions, so a later version lays only the numbers beyond
    // those already made.
    std::vector<Label> questionNumbers;

    for (int v = 0; v < int(exam.versions.size()); ++v) {
        const auto geometry = sheetGeometry(paper, responseCounts(exam.versions[size_t(v)]));
        const int pages = int(geometry->pages.size());
        for (const SheetPage& sheet : geometry->pages) {
            PageContent page;
            for (const CornerMark& mark : sheet.corners)
                page.marks.push_back(squareAround(mark));
            // The code carries the exam, the version counted from 0, the layout, the page and the
            // page count. It holds nothing about a copy or a student, which is what lets the
            // copies share one page.
            const SheetCode code{exam.id, v, geometry->layout, sheet.page, pages};
            // page.code keeps the address of the element just added, so this relies on codes
            // leaving its elements where they are as further sheets are added.
            page.code =
                &document.codes.emplace_back(QrCode(sheetCodeText(code).toUtf8()).path(sheet.qr));

            auto heading = std::make_shared<LaidText>(sheet.heading.left(), sheet.heading.right());
            document.texts.push_back(heading);
            qreal y = sheet.heading.top();
            // The title may use the upper half of the heading, with 2 points of slack; lines
            // ending lower are dropped so that they do not run into the version line at the
            // bottom. In a heading 40 high, a line ending at 22 stays and one ending at 23 goes.
            for (const BlockLine& line : heading->paragraph(exam.title, title, 0))
                if (line.top + line.height <= sheet.heading.height() / 2 + 2)
                    page.lines.push_back({line.layout, line.line, QPointF(line.x, y + line.top)});
            const BlockLine version = heading->label(
                versionCaption(v) + QStringLiteral("  \u2013  Answer Sheet  \u2013  ") +
                    pageCaption(sheet.page, pages),
                caption, sheet.heading.left());
            page.lines.push_back(
                {version.layout, 0, QPointF(version.x, sheet.heading.bottom() - version.height)});

            page.boxes.push_back(sheet.nameBox);
            page.lines.push_back(topLeftIn(name, sheet.nameBox.adjusted(3, 2, 0, 0)));
            page.lines.push_back(topLeftIn(number, sheet.numberLabel));
            for (const QRectF& box : sheet.digitBoxes)
                page.boxes.push_back(box);
            for (const DigitBubble& b : sheet.studentNumber) {
                page.circles.push_back({b.centre, b.radius});
                page.lines.push_back(centredOn(digits[size_t(b.value)], b.centre));
            }

            auto instructions =
                std::make_shared<LaidText>(sheet.instructions.left(), sheet.instructions.right());
            document.texts.push_back(instructions);
            // Lines that would end below the instructions area are left out rather than drawn over
            // what follows.
            for (const BlockLine& line : instructions->paragraph(
                     QStringLiteral("Write your student number in the boxes and fill the bubble "
                                    "of each digit below it. For each question, fill the bubble "
                                    "of your answer completely with a dark pen or pencil."),
                     caption, 0))
                if (line.top + line.height <= sheet.instructions.height())
                    page.lines.push_back({line.layout, line.line,
                                          QPointF(line.x, sheet.instructions.top() + line.top)});

            for (const RowLabel& label : sheet.labels) {
                // Question numbers count from 1 and the vector from 0. If the first label seen is
                // for question 3, the labels 1, 2 and 3 are laid and index 2 is used.
                while (int(questionNumbers.size()) < label.question)
                    questionNumbers.push_back(
                        layLabel(*text, QString::number(questionNumbers.size() + 1), caption));
                page.lines.push_back(
                    rightIn(questionNumbers[size_t(label.question - 1)], label.box));
            }
            // The letter picks its label by distance from 'A', so it must be A to E: D gives index
            // 3.
            for (const AnswerBubble& b : sheet.answers) {
                page.circles.push_back({b.centre, b.radius});
                page.lines.push_back(
                    centredOn(letters[size_t(b.letter.unicode() - u'A')], b.centre));
            }
            document.contents.push_back(std::move(page));
        }
        // Every student of the version gets the same sheet: the copies share its pages.
        const std::size_t firstPage = document.contents.size() - size_t(pages);
        for (int copy = 0; copy < exam.sheetsPerVersion; ++copy)
            for (int p = 0; p < pages; ++p)
                document.pages.push_back(firstPage + size_t(p));
    }
    return document;
}

} // namespace examora
