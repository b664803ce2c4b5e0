// The wizard's Create command: its checks in their order, then the exam's questions and the page.

#include "windows/web/frmExamlet.h"

#include "core/exam/create_outbin.h"
#include "core/store/value.h"
#include "core/web/page_checks.h"
#include "platform/platform.h"
#include "widgets/server_page_prompt.h"
#include "widgets/spell_text.h"
#include "widgets/text_box.h"
#include "widgets/window_parts.h"
#include "windows/exam/exam_options_panel.h"
#include "windows/exam/selection_messages.h"
#include "windows/web/create_asp.h"
#include "windows/web/create_java.h"

#include <QCheckBox>
#include <QRadioButton>
#include <functional>

namespace examora
{

namespace
{

const QString kNoKind =
    QStringLiteral("Examora requires you to select whether to save student scores.");

// The checks of the password and the mail settings, which the page writers' core holds in their
// order for the command line too.
struct SettingsChecks {
};

// One check of the create command: it fails when `fails` holds, with its message and the
// information icon, its page in front and the focus on its entry. A check of the options panel
// brings its own message, page and focus; the settings checks stand in as one.
struct CreateCheck {
    CreateCheck(int number, PanelCheck panel) : number(number), panel(panel) {}
    CreateCheck(int first, SettingsChecks) : number(first), settings(true) {}
    CreateCheck(int number, std::function<bool()> fails, const QString& message, QWidget* page,
                QWidget* focus)
        : number(number), fails(std::move(fails)), message(message), page(page), focus(focus)
    {
    }

    int number;
    std::optional<PanelCheck> panel;
    bool settings = false;
    std::function<bool()> fails;
    QString message;
    QWidget* page = nullptr;
    QWidget* focus = nullptr;
};

} // namespace

std::optional<CheckFailure> FrmExamlet::failedCheck()
{
    const CreateCheck checks[] = {
        {1, PanelCheck::SelectedCategory},
        {2, PanelCheck::RandomCategory},
        {3, PanelCheck::OptionChosen},
        {4, [this] { return !optServer_->isChecked() && !optClient_->isChecked(); }, kNoKind,
         formatPage_, nullptr},
        {5, SettingsChecks{}}, // to 12
        {13, PanelCheck::Number},
    };
    for (const CreateCheck& check : checks) {
        if (check.settings) {
            if (auto failure = failedSettingsCheck())
                return failure;
        } else if (check.panel) {
            if (auto failure = panel_->check(*check.panel))
                return failure;
        } else if (check.fails()) {
            return CheckFailure{check.message, MessageIcon::Information, check.page, check.focus};
        }
    }
    return std::nullopt;
}

std::optional<CheckFailure> FrmExamlet::failedSettingsCheck()
{
    // The boxes as they are: while a box is disabled it is empty too, but the password box,
    // which keeps its text when the practice quiz is chosen.
    const PageSettings settings{optServer_->isChecked(), txtPassword_->text(),
                                chkEmail_->isChecked(), txtEmail_->text(), txtServer_->text()};
    const auto failed = failedPageSettingsCheck(settings);
    if (!failed)
        return std::nullopt;
    switch (failed->entry) {
    case PageSettingsEntry::Password:
        return CheckFailure{failed->message, MessageIcon::Information, formatPage_, txtPassword_};
    case PageSettingsEntry::Email:
        return CheckFailure{failed->message, MessageIcon::Information, emailPage_, txtEmail_};
    case PageSettingsEntry::MailServer:
        break;
    }
    return CheckFailure{failed->message, MessageIcon::Information, emailPage_, txtServer_};
}

void FrmExamlet::cmdCreate_Click()
{
    if (const auto failure = failedCheck()) {
        // A password refused while the practice quiz is chosen sits in a disabled box: the box
        // is opened so that the author can correct it.
        if (failure->focus == txtPassword_ && !txtPassword_->isEnabled())
            setPasswordEnabled(true);
        show_check_failure(platform_.prompt, *failure);
        return;
    }
    // The wizard closes whatever the selection and the generator did; they show their own
    // failures.
    guard_.run([this] { create_exam(); });
    accept();
}

void FrmExamlet::create_exam()
{
    // Over the wizard only: the Save As box on the way keeps the normal pointer.
    BusyPointer busy(this);
    const SelectionReport selection = create_outbin(store_, platform_.random, panel_->choice());
    show_selection_report(platform_.prompt, selection);
    if (optClient_->isChecked()) {
        create_java(platform_, store_, txtTitle_->text(), txtInstructions_->text());
    } else {
        const ServerExamOptions options{txtTitle_->text(),    txtInstructions_->text(),
                                        txtEmail_->text(),    txtServer_->text(),
                                        txtPassword_->text(), chkEmail_->isChecked()};
        create_asp(platform_, store_, options, serverPagePrompt(platform_, this),
                   selection.questionIds);
    }
}

} // namespace examora
