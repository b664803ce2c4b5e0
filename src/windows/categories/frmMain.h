#pragma once

#include "core/startup/startup.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace examora
{

struct Platform;
class Recordset;
class SpellText;

// The main window: the category manager. It shows one category at a time, steps through them,
// writes edits back when the author moves on, adds and deletes categories and opens the tools.
class FrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit FrmMain(Platform& platform, QWidget* parent = nullptr);
    ~FrmMain() override;

    // The load step: compacts and opens the data file and shows the first category.
    void Form_Load(const StepHook& hook = {});
    // The load step when start-up failed before the data file could be reached (its folder
    // could not be made): shows the start-up message and leaves the window without a store.
    void Form_Load_failed(const Error& error);

    Database* store() const { return opened_.store.get(); }
    Recordset* category_set() const { return category_set_.get(); }
    int row_number() const { return row_number_; }
    int row_count() const { return row_count_; }
    int category_key() const { return category_key_; }

    void read_row();
    void up_record();
    void no_records();
    // Writes the shown category back and opens the categories again, so that the window lists
    // categories added behind it (an import) and still shows the one it showed; while a new
    // category is being added it keeps the boxes as they are.
    void reload_categories();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildMenus();
    void setToolButtons(bool enabled);
    void setNavigation(bool enabled);
    void Form_Unload();
    void reportError(const Error& error);

    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdQuestions_Click();
    void cmdHelp_Click();
    void cmdExit_Click();

    Platform& platform_;
    OpenedStore opened_;
    std::unique_ptr<Recordset> category_set_;
    int row_number_ = 0;
    int row_count_ = 0;
    int category_key_ = 0;

    QGroupBox* Frame1_;
    QGroupBox* Frame2_;
    QPushButton* cmdQuestions_;
    QPushButton* cmdPrint_;
    QPushButton* cmdExamlet_;
    QPushButton* cmdHelp_;
    QPushButton* cmdExit_;
    SpellText* txtCategory_;
    SpellText* txtTitle_;
    SpellText* txtAuthor_;
    SpellText* txtCourse_;
    QPushButton* cmdFirst_;
    QPushButton* cmdPrevious_;
    QLabel* lblEntry_;
    QPushButton* cmdNext_;
    QPushButton* cmdLast_;
    QPushButton* cmdAdd_;
    QPushButton* cmdDelete_;
    QPushButton* cmdSave_;
    QPushButton* cmdCancel_;
};

} // namespace examora
