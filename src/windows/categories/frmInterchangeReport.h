#pragma once

#include "core/interchange/interchange_report.h"

#include <QDialog>

class QPlainTextEdit;

namespace examora
{

struct Platform;

// The report of an import or export: every question with what happened to it (txtReport), the
// summary (lblSummary), and Save (cmdSave), which writes the report to a text file chosen
// through the Save As chooser.
class FrmInterchangeReport : public QDialog
{
    Q_OBJECT
public:
    FrmInterchangeReport(Platform& platform, const InterchangeReport& report,
                         QWidget* parent = nullptr);
    // Any other report of the same kind: its caption, summary and text.
    FrmInterchangeReport(Platform& platform, const QString& caption, const QString& summary,
                         const QString& text, QWidget* parent = nullptr);

private:
    void fitToLongestLine(QPlainTextEdit* text);
    void cmdSave_Click();

    Platform& platform_;
    QString text_;
};

} // namespace examora
