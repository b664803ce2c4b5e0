/*
 * Shows the report of an import or export in a read-only box and saves it to a text file. The
 * constructors differ in where the text comes from: without a spool text_ is the whole report,
 * with one it is only the part after the spooled lines. Each ends in build(), which makes the
 * controls and sizes the window. Save works from text_ and the spool, not from the box, so lines
 * cut from view are still written.
 */
#include "windows/categories/frmInterchangeReport.h"

#include "core/interchange/file_text.h"
#include "core/interchange/report_spool.h"
#include "core/startup/output_guard.h"
#include "platform/platform.h"
#include "widgets/command_guard.h"
#include "widgets/window_parts.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace examora
{

namespace
{

// The first `count` lines of a text, each with its line break.
QString firstLines(const QString& text, qint64 count)
{
    // `end` stands just past the last line break taken. For "a\nb\nc" and a count of 2 it goes to
    // 2 and then 4, giving "a\nb\n". A text with too few breaks comes back whole, and a count of 0
    // gives an empty text.
    qsizetype end = 0;
    for (qint64 n = 0; n < count; ++n) {
        const qsizetype next = text.indexOf(QLatin1Char('\n'), end);
        if (next < 0)
            return text;
        end = next + 1;
    }
    return text.left(end);
}

QString moreLinesNotice(qint64 more)
{
    return more == 1 ? QStringLiteral("(1 more line of the report is not shown here; Save... "
                                      "writes the whole report.)\n")
                     : QStringLiteral("(%1 more lines of the report are not shown here; Save... "
                                      "writes the whole report.)\n")
                           .arg(more);
}

} // namespace

FrmInterchangeReport::FrmInterchangeReport(Platform& platform, const InterchangeReport& report,
                                           QWidget* parent)
    : FrmInterchangeReport(platform, report.importing ? tr("Import Report") : tr("Export Report"),
                           report.summary(), report.text(), parent)
{
}

FrmInterchangeReport::FrmInterchangeReport(Platform& platform, const QString& caption,
                                           const QString& summaryText, const QString& reportText,
                                           QWidget* parent)
    : QDialog(parent), platform_(platform), text_(reportText)
{
    build(caption, summaryText, text_);
}

FrmInterchangeReport::FrmInterchangeReport(Platform& platform, const InterchangeReport& report,
                                           ReportSpool& spool, QWidget* parent, qint64 shownLines)
    : QDialog(parent), platform_(platform), text_(report.text()), spool_(&spool)
{
    // The spooled lines, then the report's own and its summary, as far as the box shows.
    bool cut = false;
    QString shown = spool.head(shownLines, cut);
    // A cut head has already filled the box, so the report's own text is added only when the spool
    // fitted whole.
    if (!cut)
        shown += firstLines(text_, shownLines - spool.lineCount());
    // Lines are counted by their line breaks. With 20000 lines shown, 19990 spooled and 25 in
    // text_, the box takes 10 from text_ and the notice says that 15 more are missing.
    const qint64 whole = spool.lineCount() + text_.count(QLatin1Char('\n'));
    if (whole > shownLines)
        shown += moreLinesNotice(whole - shownLines);
    build(report.importing ? tr("Import Report") : tr("Export Report"), report.summary(), shown);
}

void FrmInterchangeReport::build(const QString& caption, const QString& summaryText,
                                 const QString& shown)
{
    setObjectName("frmInterchangeReport");
    setWindowTitle(caption);
    auto* summary = new QLabel(summaryText, this);
    summary->setObjectName("lblSummary");
    summary->setWordWrap(true);
    auto* text = new QPlainTextEdit(shown, this);
    text->setObjectName("txtReport");
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setMinimumSize(fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 20);

    auto* cmdSave = new QPushButton(tr("&Save..."), this);
    cmdSave->setObjectName("cmdSave");
    auto* cmdClose = new QPushButton(tr("Close"), this);
    cmdClose->setObjectName("cmdClose");
    cmdClose->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(text);
    layout->addLayout(buttonRow({cmdSave, cmdClose}));

    connect(cmdSave, &QPushButton::clicked, this, &FrmInterchangeReport::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // This comes last because it reads the layout's margins and the size hint, which need the
    // finished layout.
    fitToLongestLine(text, shown);
}

void FrmInterchangeReport::fitToLongestLine(QPlainTextEdit* text, const QString& shown)
{
    // Wide enough to show the longest line whole, up to the screen's width; a longer line
    // scrolls sideways (the box never wraps).
    const QFontMetrics metrics(text->font());
    int longest = 0;
    for (const QString& line : shown.split(QLatin1Char('\n')))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    const QMargins margins = layout()->contentsMargins();
    // Everything beside the text that takes up width; leaving a part out would make the longest
    // line scroll.
    const int chrome = margins.left() + margins.right() + 2 * text->frameWidth() +
                       2 * int(std::ceil(text->document()->documentMargin())) +
                       text->verticalScrollBar()->sizeHint().width() +
                       metrics.averageCharWidth(); // the cursor after the last character
    // A longest line of 900 pixels with 40 of chrome wants 940; on a screen 800 wide it gets 800.
    // The size hint below is the least width, so short reports do not squeeze the summary and
    // buttons.
    const int wanted = std::min(longest + chrome, screen()->availableGeometry().width());
    resize(std::max(wanted, sizeHint().width()), sizeHint().height());
}

void FrmInterchangeReport::cmdSave_Click()
{
    CommandGuard(recordWindowReport(platform_.prompt)).run([this] {
        const SaveAsChoice file = platform_.saveAs.chooseSaveAs(tr("Text Files (*.txt)|*.txt"));
        if (file.fileName.isEmpty())
            return;
        // Checked before a file is opened for writing, for both ways of saving.
        refuseBankTarget(file.fileName, platform_.bankFolder);
        if (!spool_)
            return writeWholeFile(file.fileName, text_.toUtf8());
        // Streamed from the spool: the whole report never lies in memory.
        QSaveFile out(file.fileName);
        openForWriting(out);
        // The spooled lines come first and text_ after them, as in the box. A write that takes
        // fewer bytes than it was given counts as a failure.
        const QByteArray rest = text_.toUtf8();
        if (!spool_->copyTo(out) || out.write(rest) != rest.size())
            throw writeFailure(out);
        // QSaveFile replaces the chosen file only on commit, so a failure thrown earlier leaves an
        // existing file as it was.
        commitWritten(out);
    });
}

} // namespace examora
