/*
 * Lays out an exam's test booklet and answer key, and asks for its answer sheets when copies are
 * wanted. ExamLayout lays each question, number, letter and answer line the first time it is
 * needed and hands the same lines to every version and to both documents. versionPages stacks them
 * into blocks and lets a Paginator spread these over pages; running heads follow afterwards,
 * because they need the final page count. The marking grid closes the key.
 */
#include "paper/exam_documents.h"

#include "core/exams/exam_question.h"
#include "core/print/test_texts.h"
#include "paper/answer_sheets.h"
#include "paper/paper_fonts.h"

#include "core/store/value.h"

#include <QFontMetricsF>
#include <algorithm>
#include <map>

namespace examora
{

namespace
{

// Indents from the column's left edge, in points: the number stands right-aligned in the
// first gutter, a response's letter in the second.
constexpr qreal kNumberRight = 20;
// Question text starts 6 points after the right edge of its number, and response text 4 points
// after the right edge of its letter. Widening a gutter means moving its text indent too.
constexpr qreal kTextIndent = 26;
constexpr qreal kLetterRight = 46;
constexpr qreal kResponseIndent = 50;
constexpr qreal kQuestionGap = 12; // between two questions
constexpr qreal kResponseGap = 2;

struct Fonts {
    QFont body = paperFont(11);
    QFont type = paperFont(9.5, false, true);
    QFont answer = paperFont(11, true);
    QFont heading = paperFont(16, true);
    QFont subheading = paperFont(12);
    QFont head = paperFont(9, false, true);
    QFont foot = paperFont(9);
    QFont grid = paperFont(9);
    QFont gridHead = paperFont(9, true);
};

const Fonts& fonts()
{
    // Built on the first call and not at program start, because fonts need the application object
    // to exist.
    static const Fonts f;
    return f;
}

// A question's paragraphs, laid out once for every version that prints it.
struct LaidQuestion {
    std::vector<BlockLine> type;
    std::vector<BlockLine> text;
    std::array<std::vector<BlockLine>, 5> responses; // by bank letter
    std::vector<BlockLine> explanation;              // none without one
};

// Lays out what the documents of one exam print, each text once.
class ExamLayout
{
public:
    // The exam is held by reference and must outlive the layout. Both question vectors get their
    // full size here and do not grow later, so a reference returned by question() stays valid.
    ExamLayout(const ExamRecord& exam, PaperSize paper)
        : exam_(exam), frame_(pageFrame(paper)),
          text_(std::make_shared<LaidText>(frame_.content.left(), frame_.content.right()))
    {
        questions_.resize(exam.questions.size());
        laid_.resize(exam.questions.size(), false);
    }

    const PageFrame& frame() const { return frame_; }
    const std::shared_ptr<LaidText>& text() const { return text_; }
    LaidText& laid() { return *text_; }

    // Returns the laid question, laying it on the first request. The item is an index into the
    // exam's questions, not a position in a version.
    const LaidQuestion& question(int item)
    {
        if (laid_[size_t(item)])
            return questions_[size_t(item)];
        const ExamQuestion& q = exam_.questions[size_t(item)];
        LaidQuestion& l = questions_[size_t(item)];
        const Fonts& f = fonts();
        l.type = text_->paragraph(QLatin1Char('(') + typeLabel(q.type) + QLatin1Char(')'), f.type,
                                  kTextIndent);
        l.text = text_->paragraph(q.question, f.body, kTextIndent);
        for (const QChar letter : shownResponses(q)) {
            const int r = letter.unicode() - u'A';
            l.responses[size_t(r)] =
                text_->paragraph(q.responses[size_t(r)], f.body, kResponseIndent);
        }
        if (!isBlank(q.explanation))
            l.explanation = text_->paragraph(QStringLiteral("Explanation: ") + q.explanation,
                                             f.body, kTextIndent);
        // Set only once all the paragraphs are made, so a question whose layout was cut short by
        // an exception is laid again at the next request.
        laid_[size_t(item)] = true;
        return l;
    }

    // "17." in the number's gutter.
    const BlockLine& number(int n)
    {
        // Lays every number up to n, so n must be at least 1. A later call may grow the vector and
        // move its elements: use the returned reference before asking for another number.
        while (int(numbers_.size()) < n)
            numbers_.push_back(text_->label(QString::number(numbers_.size() + 1) + QLatin1Char('.'),
                                            fonts().body, frame_.content.left() + kNumberRight,
                                            Qt::AlignRight));
        return numbers_[size_t(n - 1)];
    }

    // "(B)" in the letter's gutter.
    const BlockLine& letter(int r)
    {
        // All five letters are laid together on first use, so the vector does not change
        // afterwards.
        if (letters_.empty())
            for (int i = 0; i < 5; ++i)
                letters_.push_back(text_->label(QStringLiteral("(%1)").arg(responseLetter(i)),
                                                fonts().body, frame_.content.left() + kLetterRight,
                                                Qt::AlignRight));
        return letters_[size_t(r)];
    }

    // "Correct Answer: B, D", one for every set of letters.
    const std::vector<BlockLine>& correct(const QString& letters)
    {
        // The key is the letters alone: two questions answered "BD" share one line, and one
        // question may use different lines in versions that shuffle its responses. References into
        // a map survive later insertions.
        auto found = correct_.find(letters);
        if (found == correct_.end())
            found = correct_
                        .emplace(letters, text_->paragraph(QStringLiteral("Correct Answer: ") +
                                                               listedLetters(letters),
                                                           fonts().answer, kTextIndent))
                        .first;
        return found->second;
    }

    // The question block as a version prints it at `position`.
    Block questionBlock(const PlacedQuestion& placed, int position)
    {
        const LaidQuestion& q = question(placed.question);
        Block block;
        block.add(q.type);
        block.addBeside(number(position + 1));
        block.add(q.text, 1);
        for (qsizetype p = 0; p < placed.responseOrder.size(); ++p) {
            // The order holds bank letters, while the printed letter comes from the place. With
            // "CAB", the first pass prints bank response C (index 2) beside "(A)", the next bank
            // response A beside "(B)".
            const int r = placed.responseOrder[p].unicode() - u'A';
            block.add(q.responses[size_t(r)], kResponseGap);
            block.addBeside(letter(int(p)));
        }
        return block;
    }

    // The block heading a version: the title, the version, the instructions.
    Block versionHeading(int version, const QString& instructions, bool key)
    {
        const Fonts& f = fonts();
        Block block;
        block.add(text_->paragraph(exam_.title, f.heading, 0, Qt::AlignHCenter));
        block.add(text_->paragraph(versionCaption(version) +
                                       (key ? QStringLiteral(": Answer Key") : QString()),
                                   f.subheading, 0, Qt::AlignHCenter),
                  4);
        // The key leaves the instructions out, and an empty text adds neither a paragraph nor its
        // gap.
        if (!key && !instructions.isEmpty())
            block.add(text_->paragraph(instructions, f.body, 0), 10);
        return block;
    }

    // Adds the running head and foot to every page of a section.
    void addHeads(std::vector<PageContent>& pages, const QString& right)
    {
        const Fonts& f = fonts();
        const QRectF& body = frame_.body;
        const BlockLine version = text_->label(right, f.head, body.right(), Qt::AlignRight);
        // A long title gives way to the version.
        const QString title =
            QFontMetricsF(f.head, LaidText::measuringDevice())
                .elidedText(exam_.title, Qt::ElideRight, version.x - body.left() - 12);
        const BlockLine left = text_->label(title, f.head, body.left());
        // The rule lies 2 points below the taller of the two labels, so neither is struck through.
        const qreal under = body.top() + std::max(left.height, version.height) + 2;
        const int count = int(pages.size());
        for (int i = 0; i < count; ++i) {
            PageContent& page = pages[size_t(i)];
            page.lines.push_back({left.layout, 0, QPointF(left.x, body.top())});
            page.lines.push_back({version.layout, 0, QPointF(version.x, body.top())});
            page.rules.push_back(QLineF(body.left(), under, body.right(), under));
            const BlockLine foot = text_->label(pageCaption(i + 1, count), f.foot,
                                                body.center().x(), Qt::AlignHCenter);
            page.lines.push_back({foot.layout, 0, QPointF(foot.x, body.bottom() - foot.height)});
        }
    }

private:
    const ExamRecord& exam_;
    // frame_ must stay declared before text_, whose initialiser reads the margins from it.
    PageFrame frame_;
    std::shared_ptr<LaidText> text_;
    std::vector<LaidQuestion> questions_;
    std::vector<bool> laid_;
    std::vector<BlockLine> numbers_;
    std::vector<BlockLine> letters_;
    std::map<QString, std::vector<BlockLine>> correct_;
};

std::vector<PageContent> versionPages(ExamLayout& layout, const ExamRecord& exam, int version,
                                      const QString& instructions, bool key)
{
    Paginator pages(layout.frame());
    pages.add(layout.versionHeading(version, instructions, key));
    const auto& placed = exam.versions[size_t(version)];
    for (size_t p = 0; p < placed.size(); ++p) {
        // A question goes to the paginator as one block, together with its answer and explanation
        // in the key. That extra text makes the key's page breaks differ from the test's.
        Block block = layout.questionBlock(placed[p], int(p));
        if (key) {
            block.add(layout.correct(placed[p].answer), 4);
            block.add(layout.question(placed[p].question).explanation, 2);
        }
        pages.add(block, kQuestionGap);
    }
    std::vector<PageContent> laid = pages.finish();
    layout.addHeads(laid, versionCaption(version));
    return laid;
}

// The marking grid: a row per question, a column per version with its correct letters. Versions
// that do not fit across the page go on in a further grid below (or on the next page); the
// column heads are repeated at the top of every page.
std::vector<PageContent> markingGrid(ExamLayout& layout, const ExamRecord& exam)
{
    const Fonts& f = fonts();
    LaidText& text = layout.laid();
    const QRectF& area = layout.frame().content;
    const int versions = int(exam.versions.size());
    // The row count comes from the first version and is used to index all the others, so every
    // version must hold the same number of questions.
    const size_t questions = exam.versions.empty() ? 0 : exam.versions.front().size();

    // All columns share one width, that of the widest answer in any version but at least a "W" for
    // the heading letter, plus 10 points of space.
    qreal cellWidth = LaidText::widthOf(QStringLiteral("W"), f.gridHead);
    for (const auto& version : exam.versions)
        for (const PlacedQuestion& q : version)
            cellWidth = std::max(cellWidth, LaidText::widthOf(q.answer, f.grid));
    cellWidth += 10;
    const qreal numberWidth = LaidText::widthOf(QStringLiteral("Question"), f.gridHead) + 12;
    // With 500 points across, 60 for the numbers and 40 a cell, 11 versions fit; 26 versions then
    // make grids of 11, 11 and 4. The minimum of 1 keeps the loop below advancing even when a cell
    // is wider than the space.
    const int perGrid = std::max(1, int((area.width() - numberWidth) / cellWidth));

    Paginator pages(layout.frame());
    Block heading;
    heading.add(text.paragraph(exam.title, f.heading, 0, Qt::AlignHCenter));
    heading.add(text.paragraph(QStringLiteral("Marking Grid"), f.subheading, 0, Qt::AlignHCenter),
                4);
    pages.add(heading);

    // The column counts from 0 within the current grid, hence v - first in the calls: the twelfth
    // version starts the second grid at column 0.
    const auto cellCentre = [&](int column) {
        return area.left() + numberWidth + column * cellWidth + cellWidth / 2;
    };
    for (int first = 0; first < versions; first += perGrid) {
        const int last = std::min(versions, first + perGrid);
        Block head;
        head.add({text.label(QStringLiteral("Question"), f.gridHead, area.left())});
        for (int v = first; v < last; ++v)
            head.addBeside(text.label(QString(versionLetter(v)), f.gridHead, cellCentre(v - first),
                                      Qt::AlignHCenter));
        // The head's height stands in for that of a row, whose font has the same size without the
        // bold.
        const qreal rowHeight = head.height();
        pages.add(head, 14);
        for (size_t q = 0; q < questions; ++q) {
            // The check comes before the row is added, so that after a break the column heads go
            // in first and the row follows under them.
            if (!pages.fits(rowHeight)) {
                pages.breakPage();
                pages.add(head);
            }
            Block row;
            // The right edge leaves out the 12 points of padding in numberWidth, which lines the
            // numbers up with the end of the word "Question".
            row.add({text.label(QString::number(q + 1), f.grid, area.left() + numberWidth - 12,
                                Qt::AlignRight)});
            for (int v = first; v < last; ++v) {
                // A question without correct letters shows a dash, so its cell is not taken for
                // one left out.
                const QString& letters = exam.versions[size_t(v)][q].answer;
                row.addBeside(text.label(letters.isEmpty() ? QStringLiteral("-") : letters, f.grid,
                                         cellCentre(v - first), Qt::AlignHCenter));
            }
            pages.add(row);
        }
    }
    std::vector<PageContent> laid = pages.finish();
    layout.addHeads(laid, QStringLiteral("Answer Key"));
    return laid;
}

} // namespace

QString versionCaption(int version)
{
    return QStringLiteral("Version ") + versionLetter(version);
}

QString pageCaption(int page, int pages)
{
    return QStringLiteral("page %1 of %2").arg(page).arg(pages);
}

PaperDocuments prepareDocuments(const ExamRecord& exam, const QString& instructions,
                                PaperSize paper)
{
    ExamLayout layout(exam, paper);
    PaperDocuments documents;
    documents.test.title = exam.title;
    documents.key.title = exam.title + QStringLiteral(": Answer Key");
    for (PaperDocument* d : {&documents.test, &documents.key}) {
        d->paper = paper;
        // Test and key share the layout's single LaidText. Each document takes its own share,
        // since the layout itself is gone when this function returns.
        d->texts.push_back(layout.text());
    }
    for (int v = 0; v < int(exam.versions.size()); ++v) {
        // The test pass lays the questions and the key pass reuses them, adding only the answers
        // and its own headings.
        documents.test.addPages(versionPages(layout, exam, v, instructions, false));
        documents.key.addPages(versionPages(layout, exam, v, instructions, true));
    }
    documents.key.addPages(markingGrid(layout, exam));
    // Without copies the sheets document stays as default-constructed. Otherwise its recurring
    // labels are laid in the same LaidText as the test and key.
    if (exam.sheetsPerVersion > 0)
        documents.sheets = sheetDocument(exam, paper, layout.text());
    return documents;
}

} // namespace examora
