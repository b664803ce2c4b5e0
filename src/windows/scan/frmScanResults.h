#pragma once

#include "scan/graded_sheet.h"
#include "widgets/command_guard.h"

#include <QDialog>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace examora
{

class Database;
class SheetCatalog;
struct Platform;

// The sheets of a scan, graded: one row per sheet (file and page, student number, the name as
// written, version, score, what needs a look), the sheets that need a look first. Open (or a
// double click) shows a sheet with its doubtful bubbles outlined, where the teacher sets what
// the program could not read; Save stores every sheet read without doubt in one transaction,
// offering a sheet stored already as a replacement; Export writes them all as CSV.
class FrmScanResults : public QDialog
{
    Q_OBJECT
public:
    FrmScanResults(Platform& platform, Database& store, std::shared_ptr<const SheetCatalog> catalog,
                   std::vector<PageRead> reads, QWidget* parent = nullptr);

    const std::vector<GradedSheet>& sheets() const { return sheets_; }

private:
    void buildWindow();
    void showSheets();
    // The sheet shown in row `row`.
    std::size_t sheetInRow(int row) const { return order_[size_t(row)]; }

    void cmdOpen_Click();
    void cmdSave_Click();
    void cmdExport_Click();

    Platform& platform_;
    Database& store_;
    std::shared_ptr<const SheetCatalog> catalog_;
    std::vector<PageRead> reads_;
    std::vector<GradedSheet> sheets_;
    std::vector<bool> stored_;
    std::vector<std::size_t> order_; // the sheets in the order of the rows
    CommandGuard guard_;

    QTableWidget* grdSheets_;
    QLabel* lblSummary_;
    QPushButton* cmdOpen_;
    QPushButton* cmdSave_;
    QPushButton* cmdExport_;
    QPushButton* cmdClose_;
};

} // namespace examora
