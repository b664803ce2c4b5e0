#include "windows/categories/frmInterchangeReport.h"

#include "core/interchange/file_text.h"
#include "core/startup/output_guard.h"
#include "platform/platform.h"
#include "widgets/command_guard.h"
#include "widgets/window_parts.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace examora
{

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
    setObjectName("frmInterchangeReport");
    setWindowTitle(caption);
    auto* summary = new QLabel(summaryText, this);
    summary->setObjectName("lblSummary");
    summary->setWordWrap(true);
    auto* text = new QPlainTextEdit(text_, this);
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
    fitToLongestLine(text);
}

void FrmInterchangeReport::fitToLongestLine(QPlainTextEdit* text)
{
    // Wide enough to show the longest line whole, up to the screen's width; a longer line
    // scrolls sideways (the box never wraps).
    const QFontMetrics metrics(text->font());
    int longest = 0;
    for (const QString& line : text_.split(QLatin1Char('\n')))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    const QMargins margins = layout()->contentsMargins();
    const int chrome = margins.left() + margins.right() + 2 * text->frameWidth() +
                       2 * int(std::ceil(text->document()->documentMargin())) +
                       text->verticalScrollBar()->sizeHint().width() +
                       metrics.averageCharWidth(); // the cursor after the last character
    const int wanted = std::min(longest + chrome, screen()->availableGeometry().width());
    resize(std::max(wanted, sizeHint().width()), sizeHint().height());
}

void FrmInterchangeReport::cmdSave_Click()
{
    CommandGuard(recordWindowReport(platform_.prompt)).run([this] {
        const SaveAsChoice file = platform_.saveAs.chooseSaveAs(tr("Text Files (*.txt)|*.txt"));
        if (file.fileName.isEmpty())
            return;
        refuseBankTarget(file.fileName, platform_.bankFolder);
        writeWholeFile(file.fileName, text_.toUtf8());
    });
}

} // namespace examora
