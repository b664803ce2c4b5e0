/*
 * Builds a modal prompt around a given message and connects its three controls. Help opens the
 * address worked out in the constructor and leaves the prompt open, Continue accepts it, and the
 * check box writes its setting at once. Whether the prompt is shown at all is not decided here.
 */
#include "widgets/help_prompt.h"

#include "core/version.h"
#include "platform/platform.h"
#include "widgets/shared_commands.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace examora
{

HelpPrompt::HelpPrompt(Platform& platform, const QString& message, const QString& helpPath,
                       const QString& settingKey, QWidget* parent)
    : QDialog(parent), platform_(platform), helpAddress_(help_page(platform.helpSite, helpPath)),
      settingKey_(settingKey)
{
    setWindowTitle(kProgramTitle);
    // A fixed dialog border without close, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    lblMessage_ = new QLabel(message, this);
    lblMessage_->setObjectName("lblMessage");
    lblMessage_->setWordWrap(true);
    cmdHelp_ = new QPushButton(tr("&Help"), this);
    cmdHelp_->setObjectName("cmdHelp");
    // Without this, Help would become the default button while it has the focus, and Enter would
    // open the help page instead of continuing.
    cmdHelp_->setAutoDefault(false);
    cmdContinue_ = new QPushButton(tr("&Continue"), this);
    cmdContinue_->setObjectName("cmdContinue");
    cmdContinue_->setDefault(true);
    chkNot_ = new QCheckBox(tr("Don't show this dialog box in the future"), this);
    chkNot_->setObjectName("chkNot");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdHelp_);
    buttons->addWidget(cmdContinue_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage_);
    layout->addLayout(buttons);
    layout->addWidget(chkNot_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A wrapped label needs a set width to work out its height; at an average of 7 pixels a
    // character it is 420 wide.
    lblMessage_->setFixedWidth(fontMetrics().averageCharWidth() * 60);

    connect(cmdHelp_, &QPushButton::clicked, this, &HelpPrompt::cmdHelp_Click);
    connect(cmdContinue_, &QPushButton::clicked, this, &HelpPrompt::cmdContinue_Click);
    connect(chkNot_, &QCheckBox::clicked, this, &HelpPrompt::chkNot_Click);
}

// QDialog also sends a window close request here, so doing nothing keeps the prompt open then too.
void HelpPrompt::reject() {}

void HelpPrompt::cmdHelp_Click()
{
    open_address(platform_.addresses, helpAddress_);
}

void HelpPrompt::cmdContinue_Click()
{
    accept();
}

void HelpPrompt::chkNot_Click()
{
    // Each click is stored, so ticking and then clearing the box leaves "0".
    platform_.settings.write(settingKey_,
                             chkNot_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace examora
