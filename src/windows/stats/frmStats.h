#pragma once

#include "core/stats/stored_statistics.h"
#include "widgets/command_guard.h"

#include <QDialog>

class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace examora
{

class Database;
class StatisticsModel;
struct Platform;

// Exam Statistics: an exam with results (cboExam) and its own figures (lblSummary); its
// questions in a sortable table (tblQuestions) that the question filter (txtFilter) narrows by
// their text; the histogram of the scores (chtScores) and difficulty against discrimination
// (chtQuestions); for the question chosen in the table, who chose what (chtChoices) and every
// exam it was used in (lstUses). Export CSV... and Export PDF... write the exam's table; Help
// opens the page on results and statistics.
class FrmStats : public QDialog
{
    Q_OBJECT
public:
    FrmStats(Platform& platform, Database& store, QWidget* parent = nullptr);

private:
    void buildWindow();
    void cboExam_Click();
    void txtFilter_Change();
    void tblQuestions_RowChange();
    void cmdExportCsv_Click();
    void cmdExportPdf_Click();
    void cmdHelp_Click();

    Platform& platform_;
    Database& store_;
    CommandGuard guard_;
    std::vector<ExamWithResults> exams_;
    AnalysedExams analysed_; // the figures of every exam looked at while the window is open

    QComboBox* cboExam_;
    QLabel* lblSummary_;
    QLineEdit* txtFilter_;
    StatisticsModel* model_;
    QSortFilterProxyModel* sorted_;
    QTableView* tblQuestions_;
    QChartView* chtScores_;
    QChartView* chtQuestions_;
    QChartView* chtChoices_;
    QListWidget* lstUses_;
    QPushButton* cmdExportCsv_;
    QPushButton* cmdExportPdf_;
    QPushButton* cmdClose_;
    QPushButton* cmdHelp_;
};

// Opens the window modally, or says that no exam has results yet.
void show_exam_statistics(Platform& platform, Database& store, QWidget* parent);

inline const QString kStatisticsCsvFilter = QStringLiteral("CSV Files (*.csv)|*.csv");
inline const QString kStatisticsPdfFilter = QStringLiteral("PDF Files (*.pdf)|*.pdf");

} // namespace examora
