// The wizard's Create command: its checks in their order, then the exam's questions and the page.

#include "windows/web/frmExamlet.h"

#include "core/exam/create_outbin.h"
#include "core/store/value.h"
#include "platform/platform.h"
#include "widgets/server_page_prompt.h"
#include "widgets/spell_text.h"
#include "widgets/text_box.h"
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
const QString kNoPassword = QStringLiteral(
    "Examora requires you to enter a password when saving student scores to a database.");
const QString kNoAddress =
    QStringLiteral("Examora requires you to enter an email address to send scores to.");
const QString kNoHost =
    QStringLiteral("Examora requires you to enter a pop mail server address to route email.");
const QString kAddressForm =
    QStringLiteral("Examora requires you to enter an email address in the form "
                   "yourname@yourserver.com (.org, .net, etc)");
const QString kHostForm = QStringLiteral(
    "Examora requires you to enter a pop mail server address in the form xxxxx.xxxxx.xxxxx");
const QString kPasswordCharacters = QStringLiteral(
    "Your password cannot contain the & = or \" characters, or blank spaces.  Please modify.");
const QString kAddressCharacters =
    QStringLiteral("Your email address cannot contain the & = or \" characters.  Please modify.");
const QString kHostCharacters = QStringLiteral(
    "Your mail server name cannot contain the & = or \" characters.  Please modify.");

// The characters that would break the server page's head or the engine's mail and score
// requests.
constexpr QStringView kNotInPassword = u"\" =&";
constexpr QStringView kNotInMail = u"\"=&";

bool holdsAnyOf(const QString& text, QStringView characters)
{
    for (QChar c : characters)
        if (text.contains(c))
            return true;
    return false;
}

// One check of the create command: it fails when `fails` holds, with its message and the
// information icon, its page in front and the focus on its entry. A check of the options panel
// brings its own message, page and focus.
struct CreateCheck {
    CreateCheck(int number, PanelCheck panel) : number(number), panel(panel) {}
    CreateCheck(int number, std::function<bool()> fails, const QString& message, QWidget* page,
                QWidget* focus)
        : number(number), fails(std::move(fails)), message(message), page(page), focus(focus)
    {
    }

    int number;
    std::optional<PanelCheck> panel;
    std::function<bool()> fails;
    QString message;
    QWidget* page = nullptr;
    QWidget* focus = nullptr;
};

// The busy pointer over the wizard while the exam is made, normal again on every way out.
class BusyPointer
{
public:
    explicit BusyPointer(QWidget* window) : window_(window) { window_->setCursor(Qt::WaitCursor); }
    ~BusyPointer() { window_->unsetCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    QWidget* window_;
};

} // namespace

std::optional<CheckFailure> FrmExamlet::failedCheck()
{
    // The mail boxes are looked at as they are: while they are disabled they are empty too.
    const auto mail = [this] { return chkEmail_->isChecked(); };
    const CreateCheck checks[] = {
        {1, PanelCheck::SelectedCategory},
        {2, PanelCheck::RandomCategory},
        {3, PanelCheck::OptionChosen},
        {4, [this] { return !optServer_->isChecked() && !optClient_->isChecked(); }, kNoKind,
         formatPage_, nullptr},
        {5, [this] { return optServer_->isChecked() && isBlank(txtPassword_->text()); },
         kNoPassword, formatPage_, txtPassword_},
        {6, [&] { return mail() && isBlank(txtEmail_->text()); }, kNoAddress, emailPage_,
         txtEmail_},
        {7, [&] { return mail() && isBlank(txtServer_->text()); }, kNoHost, emailPage_, txtServer_},
        // "*@*": an at sign anywhere.
        {8, [&] { return mail() && !txtEmail_->text().contains(u'@'); }, kAddressForm, emailPage_,
         txtEmail_},
        // "*.*.*": two full stops anywhere.
        {9, [&] { return mail() && txtServer_->text().count(u'.') < 2; }, kHostForm, emailPage_,
         txtServer_},
        // The password is tested whichever kind is chosen: the practice quiz keeps its text.
        {10, [this] { return holdsAnyOf(txtPassword_->text(), kNotInPassword); },
         kPasswordCharacters, formatPage_, txtPassword_},
        {11, [this] { return holdsAnyOf(txtEmail_->text(), kNotInMail); }, kAddressCharacters,
         emailPage_, txtEmail_},
        {12, [this] { return holdsAnyOf(txtServer_->text(), kNotInMail); }, kHostCharacters,
         emailPage_, txtServer_},
        {13, PanelCheck::Number},
    };
    for (const CreateCheck& check : checks) {
        if (check.panel) {
            if (auto failure = panel_->check(*check.panel))
                return failure;
        } else if (check.fails()) {
            return CheckFailure{check.message, MessageIcon::Information, check.page, check.focus};
        }
    }
    return std::nullopt;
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
