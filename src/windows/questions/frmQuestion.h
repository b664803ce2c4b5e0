#pragma once

#include <QDialog>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace examora
{

class Database;
class Error;
class Recordset;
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
    void Form_Load();

    int row_number() const { return row_number_; }
    int row_count() const { return row_count_; }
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
    void reportError(const Error& error);
    // Runs a command under its error trap: an unexpected error ends it with a message.
    void guarded(const std::function<void()>& command);

    // Selects an option as the editor does (its handler runs), or clears it (nothing runs).
    void setOption(QRadioButton* option, bool selected);
    void optTFalse_Click();
    void optMChoice_Click();
    void optMAnswer_Click();
    void optionChosen(const QString& code);

    QString answerLetters() const;
    int tickedCount() const;
    void setInputsEnabled(bool enabled);
    void clearInputs();

    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdOk_Click();
    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void mnuCount_Click();
    void mnuUnselect_Click();

    Platform& platform_;
    Database& store_;
    std::unique_ptr<Recordset> question_set_;
    int row_number_ = 0;
    int row_count_ = 0;
    QString type_code_;
    bool adding_ = false;
    bool closing_ = false;

    QMenuBar* menuBar_;
    QAction* mnuUnselect_;
    QAction* mnuCount_;

    QGroupBox* Frame3_;
    QGroupBox* Frame2_;
    QGroupBox* Frame4_;
    QGroupBox* Frame5_;
    QGroupBox* Frame1_;
    QGroupBox* Include_;
    SpellText* txtQuestion_;
    std::array<SpellText*, 5> txtResponse_; // txtRA ... txtRE
    SpellText* txtExplanation_;
    std::array<QCheckBox*, 5> chkResponse_; // chkRA ... chkRE
    QCheckBox* chkInclude_;
    QButtonGroup* typeGroup_;
    QRadioButton* optTFalse_;
    QRadioButton* optMChoice_;
    QRadioButton* optMAnswer_;
    QPushButton* cmdAdd_;
    QPushButton* cmdDelete_;
    QPushButton* cmdSave_;
    QPushButton* cmdCancel_;
    QPushButton* cmdFirst_;
    QPushButton* cmdPrevious_;
    QLabel* lblEntry_;
    QPushButton* cmdNext_;
    QPushButton* cmdLast_;
    QPushButton* cmdOk_;
};

} // namespace examora
