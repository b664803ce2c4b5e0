#pragma once

#include <QDialog>
#include <QUrl>

class QCheckBox;
class QLabel;
class QPushButton;

namespace examora
{

struct Platform;

// The small prompt shown before printing and after a server page is written: a message, Help,
// Continue, and a check box that switches the prompt off through a setting.
class HelpPrompt : public QDialog
{
    Q_OBJECT
public:
    HelpPrompt(Platform& platform, const QString& message, const QString& helpPath,
               const QString& settingKey, QWidget* parent);

protected:
    void reject() override; // Escape does not close it: only Continue does

private:
    void cmdHelp_Click();
    void cmdContinue_Click();
    void chkNot_Click();

    Platform& platform_;
    QUrl helpAddress_;
    QString settingKey_;
    QLabel* lblMessage_;
    QPushButton* cmdHelp_;
    QPushButton* cmdContinue_;
    QCheckBox* chkNot_;
};

} // namespace examora
