#pragma once

#include "core/interchange/interchange_report.h"

#include <QDialog>

class QPlainTextEdit;

namespace examora
{

struct Platform;
class ReportSpool;

// The report of an import or export: every question with what happened to it (txtReport), the
// summary (lblSummary), and Save (cmdSave), which writes the report to a text file chosen
// through the Save As chooser. A report spooled to a file shows its first lines and a line saying
// how many more there are; Save writes it whole, read back from the spool.
class FrmInterchangeReport : public QDialog
{
    Q_OBJECT
public:
    // How many lines of a report the box shows at most.
    static constexpr qint64 kShownLines = 20000;

    FrmInterchangeReport(Platform& platform, const InterchangeReport& report,
                         QWidget* parent = nullptr);
    // The report whose lines were handed to the spool; the spool outlives the window.
    FrmInterchangeReport(Platform& platform, const InterchangeReport& report, ReportSpool& spool,
                         QWidget* parent = nullptr, qint64 shownLines = kShownLines);
    // Any other report of the same kind: its caption, summary and text.
    FrmInterchangeReport(Platform& platform, const QString& caption, const QString& summary,
                         const QString& text, QWidget* parent = nullptr);

private:
    void build(const QString& caption, const QString& summaryText, const QString& shown);
    void fitToLongestLine(QPlainTextEdit* text, const QString& shown);
    void cmdSave_Click();

    Platform& platform_;
    // The whole text, or with a spool the text that follows its lines.
    QString text_;
    ReportSpool* spool_ = nullptr;
};

} // namespace examora
