#include "windows/categories/frmMain.h"

#include "core/store/recordset.h"
#include "core/store/value.h"
#include "core/version.h"
#include "platform/platform.h"
#include "widgets/clipboard_commands.h"
#include "widgets/frmHelpPrint.h"
#include "widgets/shared_commands.h"
#include "widgets/spell_text.h"
#include "windows/categories/frmAbout.h"
#include "windows/categories/interchange_menu.h"
#include "windows/questions/open_question_editor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace examora
{

namespace
{

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& tip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, const QString& tip)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setToolTip(tip);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

SpellText* makeBox(QWidget* parent, const char* name)
{
    auto* t = new SpellText(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setMultiLine(false);
    t->setMaxLength(100);
    t->setMinimumWidth(t->fontMetrics().averageCharWidth() * 52);
    return t;
}

// Runs one step of a routine under its error trap; false when the routine must stop.
template <typename Step, typename OnError> bool trap(Step&& step, OnError&& onError)
{
    try {
        step();
        return true;
    } catch (const Error& e) {
        return onError(e);
    }
}

} // namespace

FrmMain::FrmMain(Platform& platform, QWidget* parent) : QMainWindow(parent), platform_(platform)
{
    setObjectName("frmMain");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    buildWindow();
    buildMenus();
}

FrmMain::~FrmMain() = default;

void FrmMain::buildWindow()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);

    Frame1_ = new QGroupBox(central);
    Frame1_->setObjectName("Frame1");
    cmdQuestions_ = makeButton(Frame1_, "cmdQuestions", tr("Edit Questions"),
                               tr("Edit questions that are contained within the selected folder."));
    cmdPrint_ =
        makeButton(Frame1_, "cmdPrint", tr("Print Test"), tr("Send a test to the printer."));
    cmdExamlet_ = makeButton(Frame1_, "cmdExamlet", tr("Create Examlet"),
                             tr("Use the Examora Wizard to produce a test for the internet."));
    cmdHelp_ = makeButton(Frame1_, "cmdHelp", tr("View Help File"), tr("View the help files."));
    cmdExit_ = makeButton(Frame1_, "cmdExit", tr("Exit Program"), tr("Exit the software program."));
    auto* tools = new QHBoxLayout(Frame1_);
    for (QPushButton* b : {cmdQuestions_, cmdPrint_, cmdExamlet_, cmdHelp_, cmdExit_}) {
        b->setFlat(true);
        b->setMinimumSize(b->fontMetrics().averageCharWidth() * 16, b->fontMetrics().height() * 3);
        tools->addWidget(b);
    }

    Frame2_ = new QGroupBox(tr("Available Categories"), central);
    Frame2_->setObjectName("Frame2");
    QLabel* label2 =
        makeLabel(Frame2_, "Label2", tr("Category"),
                  tr("The SUBJECT is the primary identifier for the folder.  Required."));
    label2->setStyleSheet("color: #c00000;");
    QLabel* label3 = makeLabel(Frame2_, "Label3", tr("Title:"),
                               tr("The TITLE field is optional, but recommended."));
    QLabel* label4 = makeLabel(Frame2_, "Label4", tr("Author:"),
                               tr("The AUTHOR field is optional, and can be used to denote the "
                                  "author of this folder."));
    QLabel* label5 = makeLabel(Frame2_, "Label5", tr("Course:"),
                               tr("The COURSE field is optional, and can contain any course that "
                                  "this folder is associated with."));
    txtCategory_ = makeBox(Frame2_, "txtCategory");
    txtTitle_ = makeBox(Frame2_, "txtTitle");
    txtAuthor_ = makeBox(Frame2_, "txtAuthor");
    txtCourse_ = makeBox(Frame2_, "txtCourse");
    label2->setBuddy(txtCategory_);
    label3->setBuddy(txtTitle_);
    label4->setBuddy(txtAuthor_);
    label5->setBuddy(txtCourse_);

    cmdFirst_ = makeButton(Frame2_, "cmdFirst", "<<", tr("First"));
    cmdPrevious_ = makeButton(Frame2_, "cmdPrevious", "<", tr("Previous"));
    cmdNext_ = makeButton(Frame2_, "cmdNext", ">", tr("Next"));
    cmdLast_ = makeButton(Frame2_, "cmdLast", ">>", tr("Last"));
    lblEntry_ = new QLabel(Frame2_);
    lblEntry_->setObjectName("lblEntry");
    lblEntry_->setAlignment(Qt::AlignCenter);

    auto* fields = new QGridLayout;
    int row = 0;
    for (auto [label, box] : {std::pair{label2, txtCategory_}, std::pair{label3, txtTitle_},
                              std::pair{label4, txtAuthor_}, std::pair{label5, txtCourse_}}) {
        fields->addWidget(label, row, 0);
        fields->addWidget(box, row, 1);
        ++row;
    }
    auto* navigation = new QHBoxLayout;
    navigation->addWidget(cmdFirst_);
    navigation->addWidget(cmdPrevious_);
    navigation->addWidget(lblEntry_, 1);
    navigation->addWidget(cmdNext_);
    navigation->addWidget(cmdLast_);
    for (QPushButton* b : {cmdFirst_, cmdPrevious_, cmdNext_, cmdLast_})
        b->setFixedWidth(b->fontMetrics().averageCharWidth() * 5 + 12);
    auto* frame2Layout = new QVBoxLayout(Frame2_);
    frame2Layout->addLayout(fields);
    frame2Layout->addLayout(navigation);

    cmdAdd_ = makeButton(central, "cmdAdd", tr("&Add"),
                         tr("Add a new category to the Examora database."));
    cmdDelete_ = makeButton(central, "cmdDelete", tr("&Delete"),
                            tr("Delete the selected category from the Examora database."));
    cmdSave_ = makeButton(central, "cmdSave", tr("&Save"),
                          tr("Save this category to the Examora database."));
    cmdCancel_ = makeButton(central, "cmdCancel", tr("&Cancel"),
                            tr("Cancel without saving this category to the database."));
    auto* editing = new QVBoxLayout;
    editing->addSpacing(fontMetrics().height());
    for (QPushButton* b : {cmdAdd_, cmdDelete_, cmdSave_, cmdCancel_}) {
        b->setMinimumWidth(b->fontMetrics().averageCharWidth() * 14);
        editing->addWidget(b);
    }
    editing->addStretch();
    cmdSave_->hide();
    cmdCancel_->hide();

    auto* lower = new QHBoxLayout;
    lower->addWidget(Frame2_, 1);
    lower->addLayout(editing);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(Frame1_);
    layout->addLayout(lower);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdFirst_, &QPushButton::clicked, this, &FrmMain::cmdFirst_Click);
    connect(cmdPrevious_, &QPushButton::clicked, this, &FrmMain::cmdPrevious_Click);
    connect(cmdNext_, &QPushButton::clicked, this, &FrmMain::cmdNext_Click);
    connect(cmdLast_, &QPushButton::clicked, this, &FrmMain::cmdLast_Click);
    connect(cmdAdd_, &QPushButton::clicked, this, &FrmMain::cmdAdd_Click);
    connect(cmdSave_, &QPushButton::clicked, this, &FrmMain::cmdSave_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &FrmMain::cmdCancel_Click);
    connect(cmdDelete_, &QPushButton::clicked, this, &FrmMain::cmdDelete_Click);
    connect(cmdQuestions_, &QPushButton::clicked, this, &FrmMain::cmdQuestions_Click);
    connect(cmdHelp_, &QPushButton::clicked, this, &FrmMain::cmdHelp_Click);
    connect(cmdExit_, &QPushButton::clicked, this, &FrmMain::cmdExit_Click);
}

void FrmMain::buildMenus()
{
    add_interchange_menu(
        menuBar(), platform_, [this] { return store(); }, [this] { reload_categories(); });
    add_edit_menu(menuBar());

    QMenu* help = menuBar()->addMenu(tr("He&lp "));
    help->setObjectName("mnuHelp");
    QAction* contents = help->addAction(tr("Help Co&ntents"), this, [this] {
        show_help_index(platform_.addresses, platform_.helpSite);
    });
    contents->setObjectName("mnuContents");
    QMenu* visit = help->addMenu(tr("&Visit"));
    visit->setObjectName("mnuVisit");
    QAction* website = visit->addAction(tr("Examora Website"), this, [this] {
        show_website(platform_.addresses, platform_.helpSite);
    });
    website->setObjectName("mnuWebsite");
    QAction* about = help->addAction(tr("A&bout"), this, [this] {
        FrmAbout box(this);
        box.exec();
    });
    about->setObjectName("mnuAbout");
}

void FrmMain::Form_Load(const StepHook& hook)
{
    setWindowTitle(kProgramTitle + QLatin1Char(' '));
    try {
        opened_ = compactAndOpen(platform_.bankFolder, hook);
        category_set_ = opened_.store->openTable("CATEGORIES");
        if (hook)
            hook(10);
        if (category_set_->recordCount() == 0) {
            no_records();
        } else {
            row_number_ = 1;
            category_set_->moveLast();
            row_count_ = category_set_->recordCount();
            category_set_->moveFirst();
            read_row();
        }
        cmdAdd_->setEnabled(true);
    } catch (const Error& e) {
        Form_Load_failed(e);
    }
}

void FrmMain::Form_Load_failed(const Error& error)
{
    setWindowTitle(kProgramTitle + QLatin1Char(' '));
    category_set_.reset();
    opened_ = OpenedStore();
    platform_.prompt.show(startupMessage(error), kProgramTitle, MessageIcon::None,
                          MessageButtons::Ok);
    // Without a store there is nothing to show and nothing a command could work on.
    no_records();
    cmdAdd_->setEnabled(false);
}

void FrmMain::Form_Unload()
{
    if (category_set_)
        category_set_->close();
    if (opened_.store)
        opened_.store->close();
    category_set_.reset();
    opened_ = OpenedStore();
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void FrmMain::reportError(const Error& error)
{
    platform_.prompt.show(errorText(error), kProgramTitle, MessageIcon::Critical,
                          MessageButtons::Ok);
}

void FrmMain::setToolButtons(bool enabled)
{
    cmdQuestions_->setEnabled(enabled);
    // The print utility and the exam generator wizard are not part of this build yet.
    cmdPrint_->setEnabled(false);
    cmdExamlet_->setEnabled(false);
}

void FrmMain::setNavigation(bool enabled)
{
    for (QPushButton* b : {cmdFirst_, cmdPrevious_, cmdNext_, cmdLast_})
        b->setEnabled(enabled);
}

void FrmMain::read_row()
{
    if (row_count_ == 0) {
        no_records();
        cmdAdd_->setEnabled(true);
        cmdDelete_->setEnabled(false);
        cmdSave_->hide();
        setToolButtons(false);
        return;
    }
    const bool first = row_number_ == 1;
    cmdFirst_->setEnabled(!first);
    cmdPrevious_->setEnabled(!first);
    row_count_ = category_set_->recordCount();
    const bool last = row_number_ == row_count_;
    cmdNext_->setEnabled(!last);
    cmdLast_->setEnabled(!last);
    cmdAdd_->setEnabled(true);
    cmdDelete_->setEnabled(true);
    cmdSave_->hide();
    cmdCancel_->hide();
    setToolButtons(true);

    // A column without a value shows an empty box; any other error ends the routine.
    const auto show = [this](SpellText* box, const char* column) {
        return trap(
            [&] { box->setText(textOf(category_set_->value(QString::fromLatin1(column)))); },
            [&](const Error& e) {
                if (e.is(ErrorNumber::InvalidUseOfNull)) {
                    box->setText(QString());
                    return true;
                }
                reportError(e);
                return false;
            });
    };
    if (!show(txtCategory_, "CATEGORY") || !show(txtAuthor_, "AUTHOR") ||
        !show(txtCourse_, "COURSE") || !show(txtTitle_, "TITLE"))
        return;
    const bool keyShown = trap([&] { category_key_ = intOf(category_set_->value("KEY")); },
                               [&](const Error& e) {
                                   reportError(e);
                                   return false;
                               });
    if (!keyShown)
        return;
    lblEntry_->setText(tr("Category ") + QString::number(row_number_));
}

void FrmMain::up_record()
{
    if (!category_set_)
        return;
    // No current row ends the write-back quietly; any other failing step is passed over.
    const auto step = [](auto&& fn) {
        return trap(fn, [](const Error& e) { return !e.is(ErrorNumber::NoCurrentRecord); });
    };
    if (!step([&] { category_set_->edit(); }))
        return;
    if (!step([&] { category_set_->setValue("CATEGORY", txtCategory_->text()); }) ||
        !step([&] { category_set_->setValue("cOURSE", txtCourse_->text()); }) ||
        !step([&] { category_set_->setValue("AUTHOR", txtAuthor_->text()); }) ||
        !step([&] { category_set_->setValue("TITLE", txtTitle_->text()); }))
        return;
    step([&] { category_set_->update(); });
}

void FrmMain::no_records()
{
    for (SpellText* box : {txtCategory_, txtTitle_, txtAuthor_, txtCourse_}) {
        box->setText(QString());
        box->setEnabled(false);
    }
    cmdExamlet_->setEnabled(false);
    cmdPrint_->setEnabled(false);
    cmdQuestions_->setEnabled(false);
    cmdSave_->hide();
    cmdCancel_->hide();
    cmdDelete_->setEnabled(false);
    setNavigation(false);
    lblEntry_->setText(tr("No Records Found!"));
    row_number_ = 0;
    row_count_ = 0;
}

void FrmMain::reload_categories()
{
    if (!opened_.store)
        return;
    const bool adding = !cmdSave_->isHidden();
    const int shown = row_count_ > 0 ? category_key_ : 0;
    if (!adding)
        up_record();
    category_set_ = opened_.store->openTable("CATEGORIES");
    row_count_ = category_set_->recordCount();
    row_number_ = 0;
    if (row_count_ > 0) {
        category_set_->moveFirst();
        for (int i = 1; i <= row_count_ && row_number_ == 0; ++i) {
            if (intOf(category_set_->value("KEY")) == shown)
                row_number_ = i;
            else if (i < row_count_)
                category_set_->moveNext();
        }
        if (row_number_ == 0) {
            category_set_->moveFirst();
            row_number_ = 1;
        }
    }
    if (adding)
        return;
    if (row_count_ == 0)
        return no_records();
    for (SpellText* box : {txtCategory_, txtTitle_, txtAuthor_, txtCourse_})
        box->setEnabled(true);
    read_row();
}

void FrmMain::cmdFirst_Click()
{
    up_record();
    category_set_->moveFirst();
    row_number_ = 1;
    read_row();
}

void FrmMain::cmdPrevious_Click()
{
    up_record();
    category_set_->movePrevious();
    row_number_ -= 1;
    read_row();
}

void FrmMain::cmdNext_Click()
{
    up_record();
    category_set_->moveNext();
    row_number_ += 1;
    read_row();
}

void FrmMain::cmdLast_Click()
{
    up_record();
    category_set_->moveLast();
    row_number_ = category_set_->recordCount();
    read_row();
}

void FrmMain::cmdAdd_Click()
{
    setNavigation(false);
    setToolButtons(false);
    cmdAdd_->setEnabled(false);
    cmdDelete_->setEnabled(false);
    cmdSave_->show();
    cmdCancel_->show();
    lblEntry_->setText(QString());
    for (SpellText* box : {txtCourse_, txtTitle_, txtAuthor_, txtCategory_})
        box->setEnabled(true);
    for (SpellText* box : {txtCourse_, txtTitle_, txtAuthor_, txtCategory_})
        box->setText(QString());
    txtCategory_->setFocus();
}

void FrmMain::cmdSave_Click()
{
    if (isBlank(txtCategory_->text())) {
        platform_.prompt.show(tr("You must enter a name for this category!"), kProgramTitle,
                              MessageIcon::Information, MessageButtons::Ok);
        txtCategory_->setFocus();
        return;
    }
    // A value that does not fit its column skips that step; any other error ends Save.
    const auto step = [this](auto&& fn) {
        return trap(fn, [this](const Error& e) {
            if (e.is(ErrorNumber::DataTypeConversion))
                return true;
            reportError(e);
            return false;
        });
    };
    Recordset& set = *category_set_;
    if (!step([&] { set.addNew(); }) ||
        !step([&] { set.setValue("CATEGORY", trimBlanks(txtCategory_->text())); }) ||
        !step([&] { set.setValue("TITLE", trimBlanks(txtTitle_->text())); }) ||
        !step([&] { set.setValue("AUTHOR", trimBlanks(txtAuthor_->text())); }) ||
        !step([&] { set.setValue("COURSE", trimBlanks(txtCourse_->text())); }) ||
        !step([&] { set.update(); }) || !step([&] { set.moveLast(); }))
        return;
    row_number_ = set.recordCount();
    row_count_ = set.recordCount();
    read_row();
}

void FrmMain::cmdCancel_Click()
{
    if (category_set_)
        category_set_->cancelUpdate();
    read_row();
}

void FrmMain::cmdDelete_Click()
{
    const MessageAnswer answer =
        platform_.prompt.show(tr("Delete this category and each question contained within?"),
                              tr("Confirm Deletion"), MessageIcon::None, MessageButtons::YesNo);
    if (answer != MessageAnswer::Yes)
        return;
    try {
        // One statement: the category's questions go with it, or neither goes.
        category_set_->remove();
        if (category_set_->recordCount() > 0) {
            category_set_->moveFirst();
            row_number_ = 1;
            read_row();
        } else {
            no_records();
        }
    } catch (const Error& e) {
        reportError(e);
    }
}

void FrmMain::cmdQuestions_Click()
{
    platform_.settings.write(QStringLiteral("Counter"), QString::number(category_key_));
    platform_.settings.write(QStringLiteral("Category"), txtCategory_->text());
    cmdQuestions_->setEnabled(false);
    open_question_editor(platform_, *opened_.store, this);
    cmdQuestions_->setEnabled(true);
}

void FrmMain::cmdHelp_Click()
{
    show_help_index(platform_.addresses, platform_.helpSite);
}

void FrmMain::cmdExit_Click()
{
    // Ends the program at once: no write-back, no unload step.
    QCoreApplication::exit(0);
}

} // namespace examora
