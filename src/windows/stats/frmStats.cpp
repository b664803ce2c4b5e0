/*
 * Presents an exam's statistics as a table, charts and exported files. Choosing an exam loads its
 * figures into the model, computing them only if they are not cached, then redraws the summary and
 * charts and selects a first row; a row change redraws the choices chart and the list of uses. The
 * table sees the model through a sorting and filtering proxy, so its rows must be mapped back
 * before they index the exam's questions. The exports read the model itself, so they hold every
 * question whatever the filter hides.
 */
#include "windows/stats/frmStats.h"

#include "core/interchange/file_text.h"
#include "core/startup/output_guard.h"
#include "core/version.h"
#include "platform/platform.h"
#include "widgets/shared_commands.h"
#include "widgets/window_parts.h"
#include "windows/stats/statistics_charts.h"
#include "windows/stats/statistics_model.h"

#include <QChartView>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfWriter>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

namespace examora
{

namespace
{

QChartView* chartView(QWidget* parent, const char* name)
{
    auto* view = named(new QChartView(parent), name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(320, 220);
    return view;
}

// The exam's table and its charts as one HTML document: chart1.png ... as the pictures.
QString reportHtml(const ExamStatistics& exam, int charts)
{
    // One arg() call with three values replaces them in a single pass, so a title that holds "%2"
    // is kept as typed instead of being filled with the exam's id.
    QString html = QStringLiteral("<h2>%1</h2><p>%2</p><p>%3</p>")
                       .arg(exam.title.toHtmlEscaped(), exam.examId.toHtmlEscaped(),
                            examSummary(exam).toHtmlEscaped());
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr>");
    // mid(1) drops the first column here and in each row below, so the cells stay under their
    // headings.
    const QStringList header = statisticsHeader().mid(1);
    for (const QString& name : header)
        html += QStringLiteral("<th>%1</th>").arg(name.toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (const ItemStatistics& item : exam.items) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : statisticsRow(exam, item).mid(1))
            html += QStringLiteral("<td>%1</td>").arg(cell.toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    for (int n = 1; n <= charts; ++n)
        html += QStringLiteral("<p><img src=\"chart%1.png\" width=\"480\"></p>").arg(n);
    return html;
}

} // namespace

FrmStats::FrmStats(Platform& platform, Database& store, QWidget* parent)
    : QDialog(parent), platform_(platform), store_(store),
      guard_(recordWindowReport(platform.prompt)), exams_(examsWithResults(store))
{
    setObjectName("frmStats");
    setWindowTitle(tr("Exam Statistics"));
    setModal(true);
    buildWindow();
    // The combo box took its first exam while it was being filled, before its signal was
    // connected, so that exam has to be loaded by hand here.
    guard_.run([this] { cboExam_Click(); });
}

void FrmStats::buildWindow()
{
    cboExam_ = named(new QComboBox(this), "cboExam");
    for (const ExamWithResults& exam : exams_)
        cboExam_->addItem(
            tr("%1  %2 (%3 results)").arg(exam.title, exam.id, QString::number(exam.results)));
    lblSummary_ = named(new QLabel(this), "lblSummary");
    txtFilter_ = named(new QLineEdit(this), "txtFilter");
    txtFilter_->setPlaceholderText(tr("Show the questions whose text holds..."));
    txtFilter_->setClearButtonEnabled(true);

    model_ = new StatisticsModel(this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    // Sorting uses the model's raw values rather than the shown text, so question 10 comes after
    // question 9.
    sorted_->setSortRole(StatisticsModel::kSortRole);
    sorted_->setFilterKeyColumn(StatisticsModel::columnOf(StatColumn::Question));
    sorted_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    tblQuestions_ = named(new QTableView(this), "tblQuestions");
    tblQuestions_->setModel(sorted_);
    tblQuestions_->setSortingEnabled(true);
    tblQuestions_->sortByColumn(StatisticsModel::columnOf(StatColumn::Number), Qt::AscendingOrder);
    tblQuestions_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblQuestions_->setSelectionMode(QAbstractItemView::SingleSelection);
    tblQuestions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblQuestions_->setColumnWidth(StatisticsModel::columnOf(StatColumn::Question), 260);
    tblQuestions_->horizontalHeader()->setStretchLastSection(true);
    tblQuestions_->verticalHeader()->hide();

    chtScores_ = chartView(this, "chtScores");
    chtQuestions_ = chartView(this, "chtQuestions");
    chtChoices_ = chartView(this, "chtChoices");
    lstUses_ = named(new QListWidget(this), "lstUses");

    cmdExportCsv_ = commandButton(this, "cmdExportCsv", tr("Export &CSV..."));
    cmdExportPdf_ = commandButton(this, "cmdExportPdf", tr("Export &PDF..."));
    cmdClose_ = commandButton(this, "cmdClose", tr("Close"));
    cmdHelp_ = commandButton(this, "cmdHelp", tr("&Help"));

    auto* top = new QFormLayout;
    top->addRow(tr("&Exam:"), cboExam_);
    top->addRow(QString(), lblSummary_);
    top->addRow(tr("&Question filter:"), txtFilter_);
    auto* charts = new QHBoxLayout;
    charts->addWidget(chtScores_);
    charts->addWidget(chtQuestions_);
    auto* question = new QHBoxLayout;
    question->addWidget(chtChoices_);
    auto* uses = new QVBoxLayout;
    uses->addWidget(new QLabel(tr("Every exam the question was used in:"), this));
    uses->addWidget(lstUses_);
    question->addLayout(uses);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tblQuestions_, 2);
    layout->addLayout(charts, 1);
    layout->addLayout(question, 1);
    layout->addLayout(buttonRow({cmdExportCsv_, cmdExportPdf_, cmdClose_, cmdHelp_}));
    resize(1000, 860);

    connect(cboExam_, &QComboBox::currentIndexChanged, this,
            guard_.slot([this] { cboExam_Click(); }));
    connect(txtFilter_, &QLineEdit::textChanged, this, guard_.slot([this] { txtFilter_Change(); }));
    // setModel gives the table a new selection model, so this connection has to come after it.
    connect(tblQuestions_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guard_.slot([this] { tblQuestions_RowChange(); }));
    connect(cmdExportCsv_, &QPushButton::clicked, this,
            guard_.slot([this] { cmdExportCsv_Click(); }));
    connect(cmdExportPdf_, &QPushButton::clicked, this,
            guard_.slot([this] { cmdExportPdf_Click(); }));
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdHelp_, &QPushButton::clicked, this, guard_.slot([this] { cmdHelp_Click(); }));
}

void FrmStats::cboExam_Click()
{
    const int chosen = cboExam_->currentIndex();
    // An empty combo box has index -1; the model then stays empty and the exports return at once.
    if (chosen < 0 || chosen >= int(exams_.size()))
        return;
    BusyPointer busy;
    const QString& id = exams_[size_t(chosen)].id;
    // An exam's figures are computed once per window. Results stored after that show up only when
    // the window is opened again.
    auto known = analysed_.find(id);
    if (known == analysed_.end())
        known = analysed_.emplace(id, storedExamStatistics(store_, id)).first;
    model_->setExam(known->second);
    // setExam takes its argument by value, so this refers to the model's own copy and holds good
    // until the next setExam.
    const ExamStatistics& exam = model_->exam();
    lblSummary_->setText(examSummary(exam));
    showChart(chtScores_, scoresChart(exam));
    showChart(chtQuestions_, questionsChart(exam));
    // Row 0 of the proxy is the first question under the present sort and filter, not necessarily
    // question 1. When the filter leaves no row, nothing becomes current, and only the direct call
    // below clears the previous exam's choices chart and uses.
    if (sorted_->rowCount() > 0)
        tblQuestions_->setCurrentIndex(sorted_->index(0, 0));
    tblQuestions_RowChange();
}

void FrmStats::txtFilter_Change()
{
    // The text is matched literally, so "(" or "?" finds that very character. An empty box shows
    // all questions again.
    sorted_->setFilterFixedString(txtFilter_->text());
}

void FrmStats::tblQuestions_RowChange()
{
    lstUses_->clear();
    // The current index counts rows of the proxy, while items follows the model's rows. Sorted by
    // difficulty, the table's row 0 may be items[7], and using 0 directly would show the wrong
    // question.
    const QModelIndex current = sorted_->mapToSource(tblQuestions_->currentIndex());
    if (!current.isValid()) {
        showChart(chtChoices_, new QChart);
        return;
    }
    const ItemStatistics& item = model_->exam().items[size_t(current.row())];
    showChart(chtChoices_, choicesChart(item));
    // A question without a bank id has nothing to look up other exams by, so its list of uses
    // stays empty.
    if (!item.bankId)
        return;
    for (const QuestionUse& use : usesOfQuestion(store_, *item.bankId, analysed_))
        lstUses_->addItem(tr("%1  %2: %3 answers, difficulty %4, discrimination %5")
                              .arg(use.title, use.examId, QString::number(use.item.answers),
                                   figureText(use.item.difficulty),
                                   figureText(use.item.discrimination)));
}

void FrmStats::cmdExportCsv_Click()
{
    if (model_->exam().examId.isEmpty())
        return;
    const SaveAsChoice file = platform_.saveAs.chooseSaveAs(kStatisticsCsvFilter);
    if (file.fileName.isEmpty())
        return;
    // The target is checked before anything is written to it. The busy pointer starts after the
    // chooser has closed, so it covers only the writing.
    refuseBankTarget(file.fileName, platform_.bankFolder);
    BusyPointer busy;
    writeWholeFile(file.fileName, statisticsCsv({model_->exam()}));
}

void FrmStats::cmdExportPdf_Click()
{
    if (model_->exam().examId.isEmpty())
        return;
    const SaveAsChoice file = platform_.saveAs.chooseSaveAs(kStatisticsPdfFilter);
    if (file.fileName.isEmpty())
        return;
    refuseBankTarget(file.fileName, platform_.bankFolder);
    BusyPointer busy;
    // QSaveFile writes to a temporary file and moves it into place on commit(), so an exception
    // before that leaves an existing file untouched.
    QSaveFile out(file.fileName);
    if (!out.open(QIODevice::WriteOnly))
        throw Error(ErrorNumber::FileAccess,
                    QStringLiteral("Path/File access error: '%1' cannot be written (%2).")
                        .arg(file.fileName, out.errorString()));
    {
        // The block ends the writer's life before commit(), so nothing writes to the file once it
        // is committed.
        QPdfWriter writer(&out);
        writer.setTitle(model_->exam().title);
        writer.setCreator(kProgramTitle);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        QTextDocument document;
        // The array's size sets both the number of img tags and the number of pictures added, so a
        // chart put in here reaches the report as well. The names must match those in reportHtml:
        // n = 0 gives chart1.png. grab() takes each chart as it is drawn in the window, at its
        // present size.
        QChartView* const charts[] = {chtScores_, chtQuestions_};
        document.setHtml(reportHtml(model_->exam(), int(std::size(charts))));
        for (size_t n = 0; n < std::size(charts); ++n)
            document.addResource(QTextDocument::ImageResource,
                                 QUrl(QStringLiteral("chart%1.png").arg(n + 1)),
                                 charts[n]->grab().toImage());
        document.print(&writer);
    }
    // commit() also fails for write errors met along the way, such as a full disk, so it needs its
    // own check although open() succeeded.
    if (!out.commit())
        throw Error(ErrorNumber::FileAccess,
                    QStringLiteral("Path/File access error: '%1' cannot be written (%2).")
                        .arg(file.fileName, out.errorString()));
}

void FrmStats::cmdHelp_Click()
{
    open_address(platform_.addresses,
                 help_page(platform_.helpSite, QStringLiteral("/help/results.htm")));
}

void show_exam_statistics(Platform& platform, Database& store, QWidget* parent)
{
    // Asked before the window is built, so that its combo box has an exam to offer; the
    // constructor runs the same query again for its list.
    if (examsWithResults(store).empty()) {
        platform.prompt.show(QStringLiteral("No exam has results yet. Import a server exam's "
                                            "results with File > Import Results..., or grade "
                                            "the answer sheets of a paper exam."),
                             kProgramTitle, MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    FrmStats window(platform, store, parent);
    window.exec();
}

} // namespace examora
