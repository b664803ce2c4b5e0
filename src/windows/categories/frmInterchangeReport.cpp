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
#include <QVBoxLayout>

namespace examora
{

FrmInterchangeReport::FrmInterchangeReport(Platform& platform, const InterchangeReport& report,
                                           QWidget* parent)
    : QDialog(parent), platform_(platform), text_(report.text())
{
    setObjectName("frmInterchangeReport");
    setWindowTitle(report.importing ? tr("Import Report") : tr("Export Report"));
    auto* summary = new QLabel(report.summary(), this);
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
