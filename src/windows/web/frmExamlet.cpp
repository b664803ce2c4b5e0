/*
 * Builds the exam wizard's dialog and keeps its entries in step with the kind of exam chosen. The
 * constructor lays out four tab pages and connects the signals last, once the widgets the handlers
 * use exist. Turning on one of the two kinds runs its handler, which switches the password and
 * mail entries; the mail tick does the same for the address and host. Every handler but Cancel's
 * runs through guard_, which is built with the report for the prompt. The entries live in the
 * widgets alone and are read from there when Create runs.
 */
#include "windows/web/frmExamlet.h"

#include "platform/platform.h"
#include "widgets/shared_commands.h"
#include "widgets/spell_text.h"
#include "widgets/text_box.h"
#include "widgets/window_parts.h"
#include "windows/exam/exam_options_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace examora
{

namespace
{

// maxLength counts characters; widthTwips is a least width, which the layout may exceed.
TextBox* makeBox(QWidget* parent, const char* name, int maxLength, int widthTwips)
{
    auto* box = named(new TextBox(parent), name);
    box->setMaxLength(maxLength);
    box->setMinimumWidth(twips(box, widthTwips));
    return box;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = named(new QPushButton(caption, parent), name);
    // Enter in a box never presses a button of its own accord.
    b->setAutoDefault(false);
    // At 1440 twips to the inch, 1215 are 81 pixels on a screen of 96 dots an inch. The width is
    // fixed so that the buttons match whatever their captions.
    b->setFixedWidth(twips(b, 1215));
    return b;
}

// Moves a frame's contents in from its left edge.
void indent(QLayout* layout, int left)
{
    QMargins margins = layout->contentsMargins();
    margins.setLeft(left);
    layout->setContentsMargins(margins);
}

// Takes labels and boxes in one list so that they change together. The pointers are not tested for
// null, so the widgets must exist before the call.
void enableAll(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* w : widgets)
        w->setEnabled(enabled);
}

} // namespace

FrmExamlet::FrmExamlet(Platform& platform, Database& store, QWidget* parent)
    : QDialog(parent), platform_(platform), store_(store), guard_(examToolReport(platform.prompt))
{
    setObjectName("frmExamlet");
    setWindowTitle(tr("Examora Exam Generator"));
    // A fixed border without close, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    buildWindow();
}

// The pages are built before the connections: the connect calls read the widget pointers the
// builders set, and the changes made while building run no handler.
void FrmExamlet::buildWindow()
{
    SSTab1_ = named(new QTabWidget(this), "SSTab1");
    SSTab1_->setMinimumWidth(twips(this, 5655));
    // The pages are made without a parent; addTab hands each to the tab widget, which owns it from
    // then on.
    formatPage_ = buildFormatPage();
    SSTab1_->addTab(formatPage_, tr("Format"));
    SSTab1_->addTab(buildHeadingsPage(), tr("Headings"));
    panel_ = new ExamOptionsPanel(platform_, store_, ExamOptionsCaptions::examWizard());
    SSTab1_->addTab(panel_, tr("Questions"));
    emailPage_ = buildEmailPage();
    SSTab1_->addTab(emailPage_, tr("Email"));
    SSTab1_->setCurrentIndex(0);

    cmdCreate_ = makeButton(this, "cmdCreate", tr("&Create"));
    cmdCancel_ = makeButton(this, "cmdCancel", tr("&Cancel"));
    cmdHelp_ = makeButton(this, "cmdHelp", tr("&Help"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1_);
    layout->addLayout(buttonRow({cmdCreate_, cmdCancel_, cmdHelp_}));
    // The window takes the size its layout asks for and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The options run their handlers when they are turned on, the mail box whenever it changes.
    connect(optClient_, &QRadioButton::toggled, this, [this](bool on) {
        // Choosing one kind turns the other off, and that button then sends toggled(false).
        // Without this test one click would run both handlers.
        if (on)
            guard_.run([this] { optClient_Click(); });
    });
    connect(optServer_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            guard_.run([this] { optServer_Click(); });
    });
    // This also runs when an option handler clears the tick with setChecked, not only on a click.
    connect(chkEmail_, &QCheckBox::toggled, this, guard_.slot([this] { chkEmail_Click(); }));
    connect(cmdCreate_, &QPushButton::clicked, this, guard_.slot([this] { cmdCreate_Click(); }));
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp_, &QPushButton::clicked, this, guard_.slot([this] { cmdHelp_Click(); }));
}

QWidget* FrmExamlet::buildFormatPage()
{
    auto* page = new QWidget;
    Frame1_ = named(new QGroupBox(tr("Examora should create a . . ."), page), "Frame1");
    optClient_ = named(
        new QRadioButton(tr("Examlet Practice Quiz (does not save student results)."), Frame1_),
        "optClient");
    optServer_ =
        named(new QRadioButton(tr("Examlet Exam (results are saved in a database)."), Frame1_),
              "optServer");
    // The two kinds are one group of their own, apart from the options of the Questions page.
    auto* kinds = new QButtonGroup(Frame1_);
    kinds->addButton(optClient_);
    kinds->addButton(optServer_);
    auto* frame1 = new QVBoxLayout(Frame1_);
    indent(frame1, twips(this, 360));
    frame1->addWidget(optClient_);
    frame1->addWidget(optServer_);

    fraPassword_ = named(new QGroupBox(page), "fraPassword");
    lblPassword_ =
        named(new QLabel(tr("Please designate a password to protect student scores"), fraPassword_),
              "lblPassword");
    // The 12 is repeated in the caption of lblMax_ below; the two must change together.
    txtPassword_ = makeBox(fraPassword_, "txtPassword", 12, 1935);
    // The characters of the password are not shown.
    txtPassword_->setEchoMode(QLineEdit::Password);
    lblPassword_->setBuddy(txtPassword_);
    lblMax_ = named(new QLabel(tr("(Max 12 Characters)"), fraPassword_), "lblMax");
    auto* entry = new QHBoxLayout;
    entry->addSpacing(twips(this, 840));
    entry->addWidget(txtPassword_);
    entry->addWidget(lblMax_);
    entry->addStretch();
    auto* password = new QVBoxLayout(fraPassword_);
    password->addWidget(lblPassword_);
    password->addLayout(entry);
    password->addStretch();
    // Must come after the three widgets it switches. The wizard opens with neither kind chosen, so
    // the password waits for the server exam.
    setPasswordEnabled(false);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame1_);
    layout->addWidget(fraPassword_);
    layout->addStretch();
    return page;
}

QWidget* FrmExamlet::buildHeadingsPage()
{
    auto* page = new QWidget;
    lblTitle_ = named(new QLabel(tr("Examination Title"), page), "lblTitle");
    txtTitle_ = named(new SpellText(page), "txtTitle");
    txtTitle_->setMultiLine(false);
    txtTitle_->setMinimumWidth(twips(this, 5415));
    lblTitle_->setBuddy(txtTitle_);
    Label1_ = named(new QLabel(tr("Student Instructions"), page), "Label1");
    txtInstructions_ = named(new SpellText(page), "txtInstructions");
    txtInstructions_->setMultiLine(true);
    txtInstructions_->setMinimumHeight(twips(this, 1575));
    Label1_->setBuddy(txtInstructions_);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lblTitle_);
    layout->addWidget(txtTitle_);
    layout->addWidget(Label1_);
    // The stretch of 1 gives the spare height of the page to the instructions.
    layout->addWidget(txtInstructions_, 1);
    return page;
}

QWidget* FrmExamlet::buildEmailPage()
{
    auto* page = new QWidget;
    Frame2_ = named(new QGroupBox(page), "Frame2");
    chkEmail_ =
        named(new QCheckBox(
                  tr("Would you like the results of each exam to be forwarded to you by email?"),
                  Frame2_),
              "chkEmail");
    lblEmail_ = named(new QLabel(tr("Your email address:"), Frame2_), "lblEmail");
    txtEmail_ = makeBox(Frame2_, "txtEmail", 100, 2895);
    lblEmail_->setBuddy(txtEmail_);
    lblServer_ = named(new QLabel(tr("Pop Email Host:"), Frame2_), "lblServer");
    txtServer_ = makeBox(Frame2_, "txtServer", 100, 2895);
    lblServer_->setBuddy(txtServer_);
    for (QLabel* l : {lblEmail_, lblServer_})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* mail = new QGridLayout;
    mail->addWidget(lblEmail_, 0, 0);
    mail->addWidget(txtEmail_, 0, 1);
    mail->addWidget(lblServer_, 1, 0);
    mail->addWidget(txtServer_, 1, 1);
    mail->setVerticalSpacing(twips(this, 400));
    auto* frame2 = new QVBoxLayout(Frame2_);
    indent(frame2, twips(this, 360));
    frame2->addWidget(chkEmail_);
    frame2->addSpacing(twips(this, 240));
    frame2->addLayout(mail);
    frame2->addStretch();
    // The tick waits for the server exam to be chosen, and the boxes under it wait for the tick.
    chkEmail_->setEnabled(false);
    setMailEnabled(false);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame2_);
    return page;
}

// Leaves the text alone. The create command calls this too, to open the box for a correction while
// the practice quiz is chosen.
void FrmExamlet::setPasswordEnabled(bool enabled)
{
    enableAll({lblPassword_, txtPassword_, lblMax_}, enabled);
}

void FrmExamlet::setMailEnabled(bool enabled)
{
    enableAll({lblEmail_, lblServer_, txtEmail_, txtServer_}, enabled);
    // Create reads both boxes whether they are enabled or not, so they are emptied here to keep an
    // address from a dropped choice out of what it reads.
    if (!enabled) {
        txtEmail_->clear();
        txtServer_->clear();
    }
}

void FrmExamlet::optClient_Click()
{
    // The password keeps its text; the mail settings are thrown away.
    setPasswordEnabled(false);
    chkEmail_->setEnabled(false);
    // Clearing a set tick already runs chkEmail_Click; a clear tick sends no signal. The call
    // after this line gives the same end state either way.
    chkEmail_->setChecked(false);
    setMailEnabled(false);
}

// Runs only when the option turns on, so clicking it again keeps the mail entries. Going to the
// practice quiz and back keeps the password, but the tick and both mail boxes start afresh.
void FrmExamlet::optServer_Click()
{
    setPasswordEnabled(true);
    chkEmail_->setEnabled(true);
    chkEmail_->setChecked(false);
    setMailEnabled(false);
}

void FrmExamlet::chkEmail_Click()
{
    setMailEnabled(chkEmail_->isChecked());
}

void FrmExamlet::cmdHelp_Click()
{
    open_address(platform_.addresses,
                 help_page(platform_.helpSite, QStringLiteral("/help/exam.htm")));
}

// The result of exec is not needed, since Create does its work before it closes the window. The
// wizard is on the stack although it has a parent: its destructor takes it off the parent's list,
// so it is not deleted twice.
void show_exam_generator(Platform& platform, Database& store, QWidget* parent)
{
    // Created for this opening and gone when it closes: nothing is kept between openings.
    FrmExamlet wizard(platform, store, parent);
    wizard.exec();
}

} // namespace examora
