#pragma once

#include "core/exam/exam_choice.h"
#include "widgets/check_failure.h"
#include "widgets/command_guard.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollBar;

namespace examora
{

class Database;
struct Platform;

// Where the print utility's panel and the exam wizard's differ: the captions of the two options
// and the width of the Selected option, in twips.
struct ExamOptionsCaptions {
    QString randomOption;
    QString selectedOption;
    int selectedOptionWidth = 0;

    static const ExamOptionsCaptions& printUtility();
    static const ExamOptionsCaptions& examWizard();
};

// The panel's checks, which each tool applies before it chooses the exam, in its own order.
enum class PanelCheck {
    SelectedCategory, // the Selected option without a category
    RandomCategory,   // the Random option without a category
    OptionChosen,     // neither option
    Number,           // the Random option with no question to draw
};

// The exam options panel of the print utility and of the exam wizard, made to be their
// "Questions" tab page: how the exam's questions are found, either a number drawn at random
// from one category or from all, or the questions marked for exams of one category or of all,
// in order or shuffled. The lists offer only the categories that hold such questions.
class ExamOptionsPanel : public QWidget
{
    Q_OBJECT
public:
    ExamOptionsPanel(Platform& platform, Database& store, const ExamOptionsCaptions& captions,
                     QWidget* parent = nullptr);

    // The panel's six values, as the selection takes them.
    ExamChoice choice() const;

    // The failure of one check, none when it passes: its message, its icon, this page and the
    // control that takes the focus. Show it with show_check_failure.
    std::optional<CheckFailure> check(PanelCheck which);

private:
    void buildPanel(const ExamOptionsCaptions& captions);

    void optRandom_Click();
    void optSelect_Click();
    void cboRandom_Click();
    void scrNumber_Change();

    Database& store_;
    CommandGuard guard_;

    QRadioButton* optRandom_;
    QGroupBox* fraRandom_;
    QLabel* lblRandom_;
    QComboBox* cboRandom_;
    QLabel* lblNumber_;
    QScrollBar* scrNumber_;
    QRadioButton* optSelect_;
    QGroupBox* fraSelect_;
    QLabel* lblselect_;
    QComboBox* cboSelectCategory_;
    QCheckBox* chkRandom_;
};

} // namespace examora
