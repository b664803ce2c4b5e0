#pragma once

#include "core/search/found_model.h"
#include "widgets/command_guard.h"

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace examora
{

class Database;
class TextBox;
struct Platform;

// The Find window: the questions of the whole bank that hold every word typed, narrowed by
// question type, the exam mark and category, listed as the typing goes on; Enter or a double
// click on one opens the question editor on it.
class FrmFind : public QDialog
{
    Q_OBJECT
public:
    FrmFind(Platform& platform, Database& store, QWidget* parent = nullptr);

    // The pause after the last key before the list follows what was typed.
    static constexpr int kTypingPause = 250;

    // What the controls ask for.
    SearchRequest request() const;

private:
    void buildWindow();
    // Fills the category list with the names of the categories that hold questions.
    void loadCategories();
    // Runs the search the controls ask for (none for an empty box) and shows what it found.
    void find();
    void showCount();

    void txtFind_Change();
    void cmdOpen_Click();

    Platform& platform_;
    Database& store_;
    CommandGuard guard_;
    FoundModel found_;
    QTimer typing_;

    TextBox* txtFind_;
    QComboBox* cboType_;
    QCheckBox* chkMarked_;
    QComboBox* cboCategory_;
    QTableView* lstFound_;
    QLabel* lblFound_;
    QPushButton* cmdOpen_;
    QPushButton* cmdClose_;
};

// Opens the Find window modally on the bank and returns when it closes.
void show_find(Platform& platform, Database& store, QWidget* parent);

} // namespace examora
