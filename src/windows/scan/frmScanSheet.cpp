/*
 * Shows a scanned sheet with its doubtful marks boxed and lets the teacher settle them. The
 * constructor matches each page to its layout in the catalog, paints the outlines on a copy and,
 * for a readable sheet, adds one entry box per doubtful question. OK checks every entry before it
 * writes into the caller's GradedSheet, clears the doubtful questions and grades again. The dialog
 * holds references to the sheet and the catalog, so both must outlive it.
 */
#include "windows/scan/frmScanSheet.h"

#include "core/exams/exam_record.h"
#include "core/version.h"
#include "platform/platform.h"
#include "scan/sheet_catalog.h"
#include "widgets/window_parts.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace examora
{

namespace
{

// Turns a centre and radius in layout units into a square in picture pixels, with a margin of 2
// units. For centre (10, 20) and radius 3 it runs from (5, 15) to (15, 25), each times
// kPictureScale.
QRectF aroundBubble(QPointF centre, qreal radius)
{
    const qreal r = (radius + 2) * kPictureScale;
    return QRectF(centre * kPictureScale - QPointF(r, r), QSizeF(2 * r, 2 * r));
}

} // namespace

QImage FrmScanSheet::outlinedPicture(const PageRead& read, const SheetPage* layout)
{
    // Painting happens on this 32-bit copy, which can take the coloured pens even when the scan is
    // grey; read.picture stays as it was.
    QImage picture = read.picture.convertToFormat(QImage::Format_RGB32);
    if (!layout || picture.isNull())
        return picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(220, 0, 0), 3));
    painter.setBrush(Qt::NoBrush);
    // The two lists run in parallel: answer i was read at the layout's bubble i.
    for (std::size_t i = 0; i < read.answers.size() && i < layout->answers.size(); ++i)
        if (read.answers[i].mark == BubbleMark::Doubtful)
            painter.drawRect(aroundBubble(layout->answers[i].centre, layout->answers[i].radius));
    // A digit: its doubtful bubbles, and the whole column when it holds no one clear digit.
    const QString number = studentNumber(*layout, read.digits);
    for (std::size_t i = 0; i < read.digits.size() && i < layout->studentNumber.size(); ++i)
        if (read.digits[i].mark == BubbleMark::Doubtful)
            painter.drawRect(
                aroundBubble(layout->studentNumber[i].centre, layout->studentNumber[i].radius));
    painter.setPen(QPen(QColor(230, 120, 0), 2, Qt::DashLine));
    for (int d = 0; d < kStudentNumberDigits; ++d)
        if (number[d] == QLatin1Char('?')) {
            const QRectF box = layout->digitBoxes[size_t(d)];
            // Each digit has ten consecutive bubbles, so its last one is at d * 10 + 9: index 29
            // for d = 2. The frame ends 8 units below that bubble's centre to take in the whole
            // column.
            const QPointF last = layout->studentNumber[size_t(d * 10 + 9)].centre;
            painter.drawRect(QRectF(box.topLeft() * kPictureScale,
                                    QPointF(box.right(), last.y() + 8) * kPictureScale));
        }
    return picture;
}

FrmScanSheet::FrmScanSheet(Platform& platform, GradedSheet& sheet,
                           std::vector<const PageRead*> pages, const SheetCatalog& catalog,
                           QWidget* parent)
    : QDialog(parent), platform_(platform), sheet_(sheet), catalog_(catalog),
      guard_(examToolReport(platform.prompt))
{
    setObjectName("frmScanSheet");
    setWindowTitle(sheet.origin());
    auto* layout = new QVBoxLayout(this);

    auto* pictures = new QWidget;
    auto* column = new QVBoxLayout(pictures);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PageRead& read = *pages[p];
        // Without a code the catalog knows, or with any page trouble, page stays null and the
        // picture gets no outlines. Page numbers in the code start at 1, hence the - 1.
        const SheetGeometry* geometry = read.code ? catalog.geometry(*read.code) : nullptr;
        const SheetPage* page = geometry && read.trouble == PageTrouble::None
                                    ? &geometry->pages[size_t(read.code->page - 1)]
                                    : nullptr;
        auto* picture = named(new QLabel, p == 0 ? "picSheet" : "picSheetMore");
        // A sheet read without doubt keeps only its name box, to keep a large scan small.
        picture->setPixmap(
            QPixmap::fromImage(read.picture.isNull() ? read.nameBox : outlinedPicture(read, page)));
        column->addWidget(picture);
    }
    auto* scroll = named(new QScrollArea(this), "scrPicture");
    scroll->setWidget(pictures);
    layout->addWidget(scroll, 1);

    // An unreadable sheet gets no entry boxes and no OK button, so txtStudent_ stays null and no
    // button leads to cmdOK_Click, which uses it.
    if (!sheet.readable()) {
        layout->addWidget(named(new QLabel(sheet.reason, this), "lblReason"));
        QPushButton* close = commandButton(this, "cmdCancel", QStringLiteral("&Close"));
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        layout->addLayout(buttonRow({close}));
        resize(760, 700);
        return;
    }
    auto* form = new QFormLayout;
    txtStudent_ = named(new QLineEdit(sheet.student, this), "txtStudent");
    txtStudent_->setMaxLength(kStudentNumberDigits);
    form->addRow(QStringLiteral("Student &number:"), txtStudent_);
    for (int q : sheet.doubtfulQuestions) {
        auto* answer = new QLineEdit(sheet.answers.value(q - 1), this);
        answer->setObjectName(QStringLiteral("txtAnswer%1").arg(q));
        form->addRow(QStringLiteral("Question %1:").arg(q), answer);
        txtAnswers_[q] = answer;
    }
    layout->addLayout(form);
    QPushButton* ok = commandButton(this, "cmdOK", QStringLiteral("OK"));
    QPushButton* cancel = commandButton(this, "cmdCancel", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, guard_.slot([this] { cmdOK_Click(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttonRow({ok, cancel}));
    resize(760, 760);
}

void FrmScanSheet::cmdOK_Click()
{
    const auto refuse = [this](QWidget* box, const QString& text) {
        platform_.prompt.show(text, kProgramTitle, MessageIcon::Information, MessageButtons::Ok);
        box->setFocus();
    };
    const QString student = txtStudent_->text().trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{%1}$").arg(kStudentNumberDigits));
    if (!digits.match(student).hasMatch())
        return refuse(
            txtStudent_,
            QStringLiteral("Type the student number's %1 digits.").arg(kStudentNumberDigits));
    const ExamRecord* exam = catalog_.exam(sheet_.examId);
    // Answers are gathered here and stored after the last check, so a refused entry leaves the
    // sheet as it was.
    std::map<int, QString> answers;
    for (const auto& [q, box] : txtAnswers_) {
        // The range comes from this version's question: with 4 responses the last letter is 'A' +
        // 3 = D, and E is refused. An exam missing from the catalog allows A to E.
        const int letters =
            exam ? int(exam->versions[size_t(sheet_.version)][size_t(q - 1)].responseOrder.size())
                 : 5;
        // "b d" becomes "BD"; an empty box passes the loop below and means no answer.
        const QString typed = box->text().trimmed().toUpper().remove(QLatin1Char(' '));
        const QString last(QChar(u'A' + letters - 1));
        for (QChar c : typed)
            if (c < QLatin1Char('A') || c > last[0])
                return refuse(box, QStringLiteral("Question %1 has the letters A to %2: type the "
                                                  "letters the student filled, or none.")
                                       .arg(q)
                                       .arg(last));
        answers[q] = answerLetters(typed);
    }
    sheet_.student = student;
    for (const auto& [q, letters] : answers)
        sheet_.answers[q - 1] = letters;
    sheet_.doubtfulQuestions.clear();
    // Grades the whole answer list, so it must follow the loop that stores the typed answers.
    // Without an exam the earlier score stays.
    if (exam)
        sheet_.score = scoreOf(*exam, sheet_.version, sheet_.answers);
    accept();
}

} // namespace examora
