#pragma once

#include "paper/paper_exam.h"
#include "widgets/command_guard.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace examora
{

class Database;
class ExamOptionsPanel;
class SpellText;
struct Platform;

// The paper exam: a title and student instructions, the exam options panel, and on the third
// page the versions (1 to 26), their shuffles, the paper, the answer sheets and the seed that
// orders the versions (random when the window opens, and editable, so that a set of versions
// can be made again). Create asks where to save NAME.pdf and writes it with NAME-key.pdf and,
// with sheets, NAME-sheets.pdf, and records the exam. The window closes after a successful
// Create or with Cancel; after a failure it stays open with everything the author entered.
class FrmPaper : public QDialog
{
    Q_OBJECT
public:
    FrmPaper(Platform& platform, Database& store, QWidget* parent = nullptr);

public slots:
    // Only Cancel and a finished Create close the window: Escape does nothing.
    void reject() override;

private:
    void buildWindow();
    QWidget* buildVersionsPage();
    PaperExamOptions options(quint64 seed) const;

    void cmdCreate_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

    Platform& platform_;
    Database& store_;
    CommandGuard guard_;

    QTabWidget* SSTab1_;
    SpellText* txtTitle_;
    SpellText* txtInstructions_;
    ExamOptionsPanel* panel_;
    QWidget* versionsPage_;
    QSpinBox* spnVersions_;
    QCheckBox* chkShuffleQuestions_;
    QCheckBox* chkShuffleResponses_;
    QComboBox* cboPaper_;
    QCheckBox* chkSheets_;
    QSpinBox* spnSheets_;
    QLineEdit* txtSeed_;
    QPushButton* cmdCreate_;
    QPushButton* cmdCancel_;
    QPushButton* cmdHelp_;
};

// Opens the paper exam window modally; it is made for this opening and gone when it closes.
void show_paper_exam(Platform& platform, Database& store, QWidget* parent);

// The filter of the paper exam's Save As chooser.
inline const QString kPaperFilter = QStringLiteral("PDF Files (*.pdf)|*.pdf");

} // namespace examora
