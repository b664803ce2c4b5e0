#pragma once

#include "widgets/check_failure.h"
#include "widgets/command_guard.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace examora
{

class Database;
class ExamOptionsPanel;
class SpellText;
class TextBox;
struct Platform;

// The exam generator wizard: on four tab pages the author chooses a practice quiz or a server
// exam (with the password that guards the scores and, for the server exam, where results are
// mailed), the title and instructions, and the questions. Create checks the entries, chooses the
// exam's questions, has the page written and closes; Cancel closes without writing anything.
class FrmExamlet : public QDialog
{
    Q_OBJECT
public:
    FrmExamlet(Platform& platform, Database& store, QWidget* parent = nullptr);

private:
    void buildWindow();
    QWidget* buildFormatPage();
    QWidget* buildHeadingsPage();
    QWidget* buildEmailPage();

    void optClient_Click();
    void optServer_Click();
    void chkEmail_Click();
    void cmdCreate_Click();
    void cmdHelp_Click();

    void setPasswordEnabled(bool enabled);
    // Enables the mail address and host with their labels; disabling them also empties them.
    void setMailEnabled(bool enabled);

    // The first of the create command's checks that fails, in their order; none when all pass.
    std::optional<CheckFailure> failedCheck();
    // The first failed check of the password and the mail settings (checks 5 to 12).
    std::optional<CheckFailure> failedSettingsCheck();
    // The work of Create once every check passed: the exam's questions, then the page.
    void create_exam();

    Platform& platform_;
    Database& store_;
    CommandGuard guard_;

    QTabWidget* SSTab1_;
    QWidget* formatPage_;
    QWidget* emailPage_;
    ExamOptionsPanel* panel_; // the Questions page
    QGroupBox* Frame1_;
    QRadioButton* optClient_;
    QRadioButton* optServer_;
    QGroupBox* fraPassword_;
    QLabel* lblPassword_;
    TextBox* txtPassword_;
    QLabel* lblMax_;
    QLabel* lblTitle_;
    SpellText* txtTitle_;
    QLabel* Label1_;
    SpellText* txtInstructions_;
    QGroupBox* Frame2_;
    QCheckBox* chkEmail_;
    QLabel* lblEmail_;
    TextBox* txtEmail_;
    QLabel* lblServer_;
    TextBox* txtServer_;
    QPushButton* cmdCreate_;
    QPushButton* cmdCancel_;
    QPushButton* cmdHelp_;
};

// Opens the exam generator wizard modally and returns when it closes.
void show_exam_generator(Platform& platform, Database& store, QWidget* parent);

} // namespace examora
