#pragma once

#include "core/store/question.h"
#include "widgets/command_guard.h"
#include "widgets/record_navigation.h"

#include <QDialog>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace examora
{

class Database;
class QuestionCursor;
class RecordBrowser;
class SpellText;
struct Platform;

// The question editor: the questions of one category, one at a time in MODIFIED order. A shown
// question is edited in place and written back when the author leaves it; a new one is checked
// and appended by Save. The window closes only through its OK button.
class FrmQuestion : public QDialog
{
    Q_OBJECT
public:
    FrmQuestion(Platform& platform, Database& store, QWidget* parent = nullptr);
    ~FrmQuestion() override;

    // The load step: caption, the category's questions, the first of them or the empty state.
    // With `shown`, the question of that id is shown instead of the first, where the category
    // holds it (Find opens the editor so).
    void Form_Load(qint64 shown = 0);

    int row_number() const;
    int row_count() const;
    const QString& type_code() const { return type_code_; }

    void read_row();
    void no_records();
    void up_record();
    void set_form(int tf_fill);

public slots:
    // Only OK closes the window: Escape and the window manager's close do nothing.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildMenus();
    void Form_Unload();

    // The category being edited, from the Counter setting; null when it holds no key.
    QVariant categoryKey() const;
    // What the write-back and Save take from beside the controls: the type code and the key.
    void putCodes();

    // Selects an option as the editor does (its handler runs), or clears it (nothing runs).
    void setOption(QRadioButton* option, bool selected);
    void optionChosen(const QString& code);
    int tickedCount() const;
    void setInputsEnabled(bool enabled);
    void moveTo(int position);
    // What follows a row shown: the commands, the navigation, the type layout and the label.
    void rowShown();

    void cmdOk_Click();
    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void mnuCount_Click();
    void mnuUnselect_Click();

    // Undo Delete (frmQuestion_undo.cpp): the last question deleted in this window, as stored,
    // and its row in the window's order.
    struct DeletedQuestion {
        Question question;
        int row;
    };
    void addUndoDelete(QMenu* edit);
    std::optional<DeletedQuestion> shownForUndo();
    void updateUndoDelete();
    void mnuUndoDelete_Click();

    Platform& platform_;
    Database& store_;
    CommandGuard guard_;
    std::unique_ptr<QuestionCursor> questions_;
    std::unique_ptr<RecordBrowser> browser_;
    QString type_code_;
    bool adding_ = false;
    bool closing_ = false;

    QAction* mnuUnselect_;
    QAction* mnuUndoDelete_ = nullptr;
    std::optional<DeletedQuestion> deleted_;
    SpellText* txtQuestion_;
    std::array<SpellText*, 5> txtResponse_; // txtRA ... txtRE
    SpellText* txtExplanation_;
    std::array<QCheckBox*, 5> chkResponse_; // chkRA ... chkRE
    QCheckBox* chkInclude_;
    QButtonGroup* typeGroup_;
    std::array<QRadioButton*, 3> options_; // optTFalse, optMChoice, optMAnswer
    QPushButton* cmdAdd_;
    QPushButton* cmdDelete_;
    QPushButton* cmdSave_;
    QPushButton* cmdCancel_;
    RecordNavigation navigation_;
    QLabel* lblEntry_;
    QPushButton* cmdOk_;
};

} // namespace examora
