#pragma once

#include "widgets/command_guard.h"

#include <QDialog>

class QPushButton;
class QTabWidget;

namespace examora
{

class Database;
class ExamOptionsPanel;
class SpellText;
struct Platform;

// The print utility: a title and student instructions on the first page, the exam options on
// the second; Print chooses the exam, writes test.txt and key.txt beside the bank and prints
// both on the default printer. The window closes after a successful Print or with Cancel; after
// a failure it stays open with everything the author entered.
class FrmPrint : public QDialog
{
    Q_OBJECT
public:
    FrmPrint(Platform& platform, Database& store, QWidget* parent = nullptr);

public slots:
    // Only Cancel and a finished Print close the window: Escape does nothing.
    void reject() override;

private:
    void buildWindow();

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
    QPushButton* cmdCreate_;
    QPushButton* cmdCancel_;
    QPushButton* cmdHelp_;
};

} // namespace examora
