/*
 * Grades a batch of scanned pages once, when the window is built, and lists the resulting sheets
 * in a table with those that need attention first. From there a sheet can be opened, the settled
 * sheets stored, or the whole list written out as CSV. The sheets stay in one fixed vector and
 * stored_ runs parallel to it by index. Only order_ is rebuilt, by showSheets, so a table row must
 * be translated into a sheet index before either vector is touched.
 */
#include "windows/scan/frmScanResults.h"

#include "core/error.h"
#include "core/version.h"
#include "platform/platform.h"
#include "scan/sheet_catalog.h"
#include "scan/sheet_results.h"
#include "widgets/window_parts.h"
#include "windows/scan/frmScanSheet.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace examora
{

namespace
{

// Columns comes last and so equals the number of real columns, 7. A new column goes before it,
// with its caption at the same place in the header labels.
enum Column { Source, Student, Name, Version, Score, Needs, Stored, Columns };

void tell(Platform& platform, const QString& text)
{
    platform.prompt.show(text, kProgramTitle, MessageIcon::Information, MessageButtons::Ok);
}

// The item has no owner until setItem takes it. The table then deletes the item it replaces, so
// showSheets can fill the same cells again and again.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Without the editable flag, a double click does not start an editor in the cell and is free
    // to open the sheet.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

// The initialisers read other members: sheets_ is graded from reads_ and catalog_, and stored_
// takes its size from sheets_. Members are initialised in the order the class declares them, so
// that order must keep each source ahead of its user. Every stored_ mark starts false, whatever
// the store already holds; a clash only comes up during Save.
FrmScanResults::FrmScanResults(Platform& platform, Database& store,
                               std::shared_ptr<const SheetCatalog> catalog,
                               std::vector<PageRead> reads, QWidget* parent)
    : QDialog(parent), platform_(platform), store_(store), catalog_(std::move(catalog)),
      reads_(std::move(reads)), sheets_(gradeSheets(reads_, *catalog_)),
      stored_(sheets_.size(), false), guard_(examToolReport(platform.prompt))
{
    setObjectName("frmScanResults");
    setWindowTitle(QStringLiteral("Scanned Sheets"));
    buildWindow();
    showSheets();
}

void FrmScanResults::buildWindow()
{
    lblSummary_ = named(new QLabel(this), "lblSummary");
    grdSheets_ = named(new QTableWidget(0, Columns, this), "grdSheets");
    grdSheets_->setHorizontalHeaderLabels(
        {QStringLiteral("Source"), QStringLiteral("Student number"), QStringLiteral("Name"),
         QStringLiteral("Version"), QStringLiteral("Score"), QStringLiteral("Needs a look"),
         QStringLiteral("Stored")});
    grdSheets_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSheets_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSheets_->verticalHeader()->setVisible(false);
    grdSheets_->horizontalHeader()->setStretchLastSection(true);
    grdSheets_->setIconSize(QSize(160, 24));
    cmdOpen_ = commandButton(this, "cmdOpen", QStringLiteral("&Open Sheet"));
    cmdSave_ = commandButton(this, "cmdSave", QStringLiteral("&Save Results"));
    cmdExport_ = commandButton(this, "cmdExport", QStringLiteral("&Export CSV..."));
    cmdClose_ = commandButton(this, "cmdClose", QStringLiteral("&Close"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary_);
    layout->addWidget(grdSheets_, 1);
    layout->addLayout(buttonRow({cmdOpen_, cmdSave_, cmdExport_, cmdClose_}));
    resize(900, 520);

    connect(cmdOpen_, &QPushButton::clicked, this, guard_.slot([this] { cmdOpen_Click(); }));
    // The signal's row and column are ignored, because the double click has already made its row
    // the current one, and that is the row cmdOpen_Click reads.
    connect(grdSheets_, &QTableWidget::cellDoubleClicked, this,
            [this](int, int) { guard_.run([this] { cmdOpen_Click(); }); });
    connect(cmdSave_, &QPushButton::clicked, this, guard_.slot([this] { cmdSave_Click(); }));
    connect(cmdExport_, &QPushButton::clicked, this, guard_.slot([this] { cmdExport_Click(); }));
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::accept);
}

void FrmScanResults::showSheets()
{
    // The sheets that cannot be graded first, then those with a doubt, then the rest; each
    // group in the order of the scan.
    const auto rank = [this](std::size_t i) {
        const GradedSheet& s = sheets_[i];
        return !s.readable() ? 0 : !s.settled() ? 1 : 2;
    };
    order_.resize(sheets_.size());
    std::iota(order_.begin(), order_.end(), std::size_t(0));
    // The sort must be stable to keep the scan order within a group. With sheet 0 settled, 1
    // unreadable, 2 doubtful and 3 unreadable, the ranks are 2, 0, 1, 0 and order_ becomes 1, 3,
    // 2, 0.
    std::stable_sort(order_.begin(), order_.end(),
                     [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });

    const int current =
        grdSheets_->currentRow() >= 0 ? int(sheetInRow(grdSheets_->currentRow())) : -1;
    grdSheets_->setRowCount(int(order_.size()));
    int unreadable = 0, doubtful = 0;
    for (int row = 0; row < int(order_.size()); ++row) {
        const GradedSheet& s = sheets_[sheetInRow(row)];
        unreadable += !s.readable();
        doubtful += s.readable() && !s.settled();
        grdSheets_->setItem(row, Source, cell(s.origin()));
        grdSheets_->setItem(row, Student, cell(s.readable() ? s.student : QString()));
        auto* name = cell(QString());
        // The name is shown as a picture of its box on the sheet, scaled to the 24 pixels of the
        // table's icon height. A sheet without that picture gets an empty cell.
        if (!s.nameBox.isNull())
            name->setIcon(
                QIcon(QPixmap::fromImage(s.nameBox.scaledToHeight(24, Qt::SmoothTransformation))));
        grdSheets_->setItem(row, Name, name);
        grdSheets_->setItem(row, Version,
                            cell(s.version >= 0 ? QString(versionLetter(s.version)) : QString()));
        // The lookup can give null, and then the score stays blank even for a readable sheet.
        const ExamRecord* exam = catalog_->exam(s.examId);
        grdSheets_->setItem(row, Score,
                            cell(s.readable() && exam
                                     ? QStringLiteral("%1 of %2").arg(s.score).arg(s.answers.size())
                                     : QString()));
        grdSheets_->setItem(row, Needs, cell(needsLook(s)));
        grdSheets_->setItem(row, Stored,
                            cell(stored_[sheetInRow(row)] ? QStringLiteral("Yes") : QString()));
    }
    grdSheets_->resizeColumnsToContents();
    const int sheets = int(sheets_.size());
    // The three groups are those of the sort and add up to the total: of 10 sheets with 1
    // unreadable and 2 doubtful, 7 count as read.
    lblSummary_->setText(QStringLiteral("%1 sheets: %2 read, %3 need a look, %4 cannot be graded.")
                             .arg(sheets)
                             .arg(sheets - unreadable - doubtful)
                             .arg(doubtful)
                             .arg(unreadable));
    const auto at = std::find(order_.begin(), order_.end(), std::size_t(std::max(current, 0)));
    if (!order_.empty())
        grdSheets_->setCurrentCell(current >= 0 ? int(at - order_.begin()) : 0, Source);
}

void FrmScanResults::cmdOpen_Click()
{
    const int row = grdSheets_->currentRow();
    if (row < 0)
        return;
    const std::size_t index = sheetInRow(row);
    GradedSheet& sheet = sheets_[index];
    // These point into reads_, which must not change while the sheet's window is open.
    std::vector<const PageRead*> pages;
    for (std::size_t p : sheet.pages)
        pages.push_back(&reads_[p]);
    FrmScanSheet window(platform_, sheet, pages, *catalog_, this);
    if (window.exec() != QDialog::Accepted)
        return;
    // A sheet changed after it was stored is stored again, in the place of its old self.
    stored_[index] = false;
    showSheets();
}

void FrmScanResults::cmdSave_Click()
{
    std::vector<const GradedSheet*> ready;
    std::vector<std::size_t> which;
    // Sheets stored earlier in this window are passed over, so a second Save with nothing changed
    // finds none ready.
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].settled() && !stored_[i]) {
            ready.push_back(&sheets_[i]);
            which.push_back(i);
        }
    if (ready.empty())
        return tell(platform_, QStringLiteral("There are no sheets read without doubt to store."));
    // Collects the sheets whose stored version the user chose to leave in place. They are
    // recognised below by address, so sheets_ must not be resized or reordered in between.
    std::vector<const GradedSheet*> kept;
    const StoredSheets done = storeSheets(
        store_, ready, platform_.clock.now(),
        [this, &kept](const GradedSheet& s, const ExamResult& old) {
            // All four texts go into one arg call, which fills the places in a single pass, so a
            // percent sign within a text is not taken for a place.
            const bool replace =
                platform_.prompt.show(
                    QStringLiteral("The sheet of student %1, version %2 of this exam is "
                                   "stored already (from %3). Put the sheet from %4 in its "
                                   "place?")
                        .arg(s.student, old.version, old.origin, s.origin()),
                    QStringLiteral("Confirm Action"), MessageIcon::None,
                    MessageButtons::YesNo) == MessageAnswer::Yes;
            if (!replace)
                kept.push_back(&s);
            return replace;
        });
    // The marks change only after storeSheets has returned; if it throws, they stay as they were.
    // A sheet the user declined to put in place remains unmarked, so the next Save asks about it
    // again.
    for (std::size_t i : which)
        stored_[i] = std::find(kept.begin(), kept.end(), &sheets_[i]) == kept.end();
    showSheets();
    tell(platform_, QStringLiteral("%1 sheets stored, %2 replaced, %3 kept as they were.")
                        .arg(done.added)
                        .arg(done.replaced)
                        .arg(done.kept));
}

void FrmScanResults::cmdExport_Click()
{
    const SaveAsChoice file =
        platform_.saveAs.chooseSaveAs(QStringLiteral("CSV Files (*.csv)|*.csv"));
    if (file.fileName.isEmpty())
        return;
    // Every sheet is exported, unreadable and doubtful ones included, in the order of the table.
    std::vector<const GradedSheet*> rows;
    for (std::size_t i : order_)
        rows.push_back(&sheets_[i]);
    const QByteArray csv = sheetsCsv(rows);
    QSaveFile out(file.fileName);
    // QSaveFile writes to a temporary file and puts it in place only on commit. If opening,
    // writing in full or committing fails, a file already at that name keeps its old content.
    if (!out.open(QIODevice::WriteOnly) || out.write(csv) != csv.size() || !out.commit())
        throw Error(ErrorNumber::FileAccess,
                    QStringLiteral("Path/File access error: cannot write '%1'").arg(file.fileName));
}

} // namespace examora
