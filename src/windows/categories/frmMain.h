#pragma once

#include "core/startup/startup.h"
#include "widgets/command_guard.h"
#include "widgets/record_navigation.h"

#include <QMainWindow>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;

namespace examora
{

struct Platform;
class CategoryCursor;
class RecordBrowser;
class SpellText;

// The main window: the category manager. It shows one category at a time, steps through them,
// writes edits back when the author moves on or closes the window, adds and deletes categories
// and opens the tools.
class FrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit FrmMain(Platform& platform, QWidget* parent = nullptr);
    ~FrmMain() override;

    // The load step: compacts and opens the data file and shows the first category.
    void Form_Load(const StepHook& hook = {});
    // The same on a start-up begun before the window was built (the program's own start).
    void Form_Load(StartingStore& starting);
    // A start that failed before the data file could be opened: its message and the window
    // without the commands that need the store.
    void Form_Load_failed(const Error& error);

    Database* store() const { return opened_.store.get(); }
    int row_number() const;
    int row_count() const;
    int category_key() const;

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
    void Form_Unload();
    // Moves to another category once the shown one is written back and the other one read.
    void moveTo(int position);
    // What follows a category shown: the commands, the navigation and the label.
    void rowShown();

    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdQuestions_Click();
    void cmdPrint_Click();
    void cmdHelp_Click();
    void cmdExit_Click();
    void cmdExamlet_Click();

    Platform& platform_;
    CommandGuard guard_;
    OpenedStore opened_;
    std::unique_ptr<CategoryCursor> categories_;
    std::unique_ptr<RecordBrowser> browser_;

    QGroupBox* Frame1_;
    QGroupBox* Frame2_;
    QPushButton* cmdQuestions_;
    QPushButton* cmdPrint_;
    QPushButton* cmdExamlet_;
    QPushButton* cmdHelp_;
    QPushButton* cmdExit_;
    SpellText* txtCategory_;
    RecordNavigation navigation_;
    QLabel* lblEntry_;
    QPushButton* cmdAdd_;
    QPushButton* cmdDelete_;
    QPushButton* cmdSave_;
    QPushButton* cmdCancel_;
    std::vector<SpellText*> boxes_; // the four boxes, in the order of the field table
};

} // namespace examora
