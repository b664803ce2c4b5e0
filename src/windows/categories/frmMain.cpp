/*
 * Runs the main window, which shows one category of the bank at a time and opens the other windows
 * from its buttons and menus. The constructor builds the controls; Form_Load then opens the store
 * and sets a CategoryCursor and a RecordBrowser on it, and Form_Unload takes them down in reverse.
 * Before another category is shown by moveTo, up_record writes the boxes back. After a change,
 * rowShown or no_records brings the controls into line with the browser. Button commands run
 * through guard_, so a thrown failure ends the command there.
 */
#include "windows/categories/frmMain.h"

#include "core/records/category_cursor.h"
#include "core/setting_number.h"
#include "core/store/value.h"
#include "core/version.h"
#include "platform/platform.h"
#include "widgets/clipboard_commands.h"
#include "widgets/frmHelpPrint.h"
#include "widgets/progress_of.h"
#include "widgets/record_browser.h"
#include "widgets/shared_commands.h"
#include "widgets/spell_text.h"
#include "widgets/window_parts.h"
#include "windows/categories/frmAbout.h"
#include "windows/categories/interchange_menu.h"
#include "windows/find/frmFind.h"
#include "windows/paper/frmPaper.h"
#include "windows/print/show_print_utility.h"
#include "windows/questions/open_question_editor.h"
#include "windows/scan/grade_scanned_sheets.h"
#include "windows/stats/results_menu.h"
#include "windows/web/frmExamlet.h"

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

// The window's four boxes: each box's name, the column it shows, writes back and clears, and
// its label.
struct Field {
    const char* box;
    CategoryCursor::Column column;
    const char* label;
    const char* caption;
    // Shown on the label only; buildWindow gives the box no tip.
    const char* tip;
};

// The order counts: the rows are laid out and boxes_ is filled in it, and Form_Load joins
// boxes_[i] to kFields[i].column. The category's name must stay first, since buildWindow takes
// boxes_.front() as txtCategory_, and the tab order names four boxes by index.
const Field kFields[] = {
    {"txtCategory", CategoryCursor::Name, "Label2", "Category",
     "The SUBJECT is the primary identifier for the folder.  Required."},
    {"txtTitle", CategoryCursor::Title, "Label3",
     "Title:", "The TITLE field is optional, but recommended."},
    {"txtAuthor", CategoryCursor::Author, "Label4", "Author:",
     "The AUTHOR field is optional, and can be used to denote the author of this folder."},
    {"txtCourse", CategoryCursor::Course, "Label5", "Course:",
     "The COURSE field is optional, and can contain any course that this folder is associated "
     "with."},
};

} // namespace

// Opens no store. Until Form_Load has run, browser_ and categories_ are null, and row_number,
// row_count and category_key give 0.
FrmMain::FrmMain(Platform& platform, QWidget* parent)
    : QMainWindow(parent), platform_(platform), guard_(recordWindowReport(platform.prompt))
{
    setObjectName("frmMain");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    buildWindow();
    buildMenus();
}

// Defaulted here, where the headers of CategoryCursor and RecordBrowser are included, because a
// unique_ptr needs the complete type to delete its object.
FrmMain::~FrmMain() = default;

void FrmMain::buildWindow()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);

    Frame1_ = new QGroupBox(central);
    Frame1_->setObjectName("Frame1");
    cmdQuestions_ =
        commandButton(Frame1_, "cmdQuestions", tr("Edit Questions"),
                      tr("Edit questions that are contained within the selected folder."));
    cmdPrint_ =
        commandButton(Frame1_, "cmdPrint", tr("Print Test"), tr("Send a test to the printer."));
    cmdExamlet_ = commandButton(Frame1_, "cmdExamlet", tr("Create Examlet"),
                                tr("Use the Examora Wizard to produce a test for the internet."));
    cmdHelp_ = commandButton(Frame1_, "cmdHelp", tr("View Help File"), tr("View the help files."));
    cmdExit_ =
        commandButton(Frame1_, "cmdExit", tr("Exit Program"), tr("Exit the software program."));
    auto* tools = new QHBoxLayout(Frame1_);
    for (QPushButton* b : {cmdQuestions_, cmdPrint_, cmdExamlet_, cmdHelp_, cmdExit_}) {
        b->setFlat(true);
        // Measured in the button's own font, so the room for the caption grows with the font.
        b->setMinimumSize(b->fontMetrics().averageCharWidth() * 16, b->fontMetrics().height() * 3);
        tools->addWidget(b);
    }

    Frame2_ = new QGroupBox(tr("Available Categories"), central);
    Frame2_->setObjectName("Frame2");
    auto* fields = new QGridLayout;
    int row = 0;
    for (const Field& f : kFields) {
        auto* label = new QLabel(tr(f.caption), Frame2_);
        label->setObjectName(QString::fromLatin1(f.label));
        label->setToolTip(tr(f.tip));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* box = new SpellText(Frame2_);
        box->setObjectName(QString::fromLatin1(f.box));
        box->setMultiLine(false);
        box->setMaxLength(100);
        box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 52);
        label->setBuddy(box);
        fields->addWidget(label, row, 0);
        fields->addWidget(box, row, 1);
        boxes_.push_back(box);
        ++row;
    }
    // The required field gets a colour of its own. The label is found by the name given in
    // kFields, so the two places have to change together.
    Frame2_->findChild<QLabel*>("Label2")->setStyleSheet("color: #c00000;");
    txtCategory_ = boxes_.front();

    navigation_ = {commandButton(Frame2_, "cmdFirst", "<<", tr("First")),
                   commandButton(Frame2_, "cmdPrevious", "<", tr("Previous")),
                   commandButton(Frame2_, "cmdNext", ">", tr("Next")),
                   commandButton(Frame2_, "cmdLast", ">>", tr("Last"))};
    lblEntry_ = new QLabel(Frame2_);
    lblEntry_->setObjectName("lblEntry");
    lblEntry_->setAlignment(Qt::AlignCenter);

    auto* navigation = new QHBoxLayout;
    navigation->addWidget(navigation_.first);
    navigation->addWidget(navigation_.previous);
    navigation->addWidget(lblEntry_, 1);
    navigation->addWidget(navigation_.next);
    navigation->addWidget(navigation_.last);
    // An average character 7 pixels wide gives 5 * 7 + 12 = 47 pixels.
    for (QPushButton* b :
         {navigation_.first, navigation_.previous, navigation_.next, navigation_.last})
        b->setFixedWidth(b->fontMetrics().averageCharWidth() * 5 + 12);
    auto* frame2Layout = new QVBoxLayout(Frame2_);
    frame2Layout->addLayout(fields);
    frame2Layout->addLayout(navigation);

    cmdAdd_ = commandButton(central, "cmdAdd", tr("&Add"),
                            tr("Add a new category to the Examora database."));
    cmdDelete_ = commandButton(central, "cmdDelete", tr("&Delete"),
                               tr("Delete the selected category from the Examora database."));
    cmdSave_ = commandButton(central, "cmdSave", tr("&Save"),
                             tr("Save this category to the Examora database."));
    cmdCancel_ = commandButton(central, "cmdCancel", tr("&Cancel"),
                               tr("Cancel without saving this category to the database."));
    auto* editing = new QVBoxLayout;
    editing->addSpacing(fontMetrics().height());
    for (QPushButton* b : {cmdAdd_, cmdDelete_, cmdSave_, cmdCancel_}) {
        b->setMinimumWidth(b->fontMetrics().averageCharWidth() * 14);
        editing->addWidget(b);
    }
    editing->addStretch();
    // Save and Cancel belong to adding: cmdAdd_Click shows them, and rowShown and no_records hide
    // them again.
    cmdSave_->hide();
    cmdCancel_->hide();

    auto* lower = new QHBoxLayout;
    lower->addWidget(Frame2_, 1);
    lower->addLayout(editing);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(Frame1_);
    layout->addLayout(lower);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The tab order follows the window from top to bottom, left to right.
    QWidget* order[] = {cmdQuestions_,
                        cmdPrint_,
                        cmdExamlet_,
                        cmdHelp_,
                        cmdExit_,
                        boxes_[0],
                        boxes_[1],
                        boxes_[2],
                        boxes_[3],
                        navigation_.first,
                        navigation_.previous,
                        navigation_.next,
                        navigation_.last,
                        cmdAdd_,
                        cmdDelete_,
                        cmdSave_,
                        cmdCancel_};
    // setTabOrder links one pair at a time, so the 17 controls take 16 calls, each starting where
    // the last one ended. A new control needs its place in the array above.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Joins a button to a member command by way of guard_.slot, so that a failure thrown in the
    // command is shown by the guard and does not pass into Qt's event loop.
    const auto on = [this](QPushButton* button, auto command) {
        connect(button, &QPushButton::clicked, this,
                guard_.slot([this, command] { (this->*command)(); }));
    };
    // Position and count are handed over as functions, not as numbers, because both change while
    // the window is open. The move goes through moveTo, so the shown category is written back
    // first.
    navigation_.connectTo(
        this, guard_, [this] { return row_number(); }, [this] { return row_count(); },
        [this](int position) { moveTo(position); });
    on(cmdAdd_, &FrmMain::cmdAdd_Click);
    on(cmdSave_, &FrmMain::cmdSave_Click);
    on(cmdCancel_, &FrmMain::cmdCancel_Click);
    on(cmdDelete_, &FrmMain::cmdDelete_Click);
    on(cmdQuestions_, &FrmMain::cmdQuestions_Click);
    on(cmdPrint_, &FrmMain::cmdPrint_Click);
    on(cmdHelp_, &FrmMain::cmdHelp_Click);
    on(cmdExit_, &FrmMain::cmdExit_Click);
    on(cmdExamlet_, &FrmMain::cmdExamlet_Click);
}

void FrmMain::buildMenus()
{
    // This has to come first: the code below looks for mnuFile on the menu bar and adds the paper
    // exam, grading and results entries only when it finds that menu.
    add_interchange_menu(
        menuBar(), platform_, [this] { return store(); }, [this] { reload_categories(); });
    // The paper exam, on the File menu after the questions in and out.
    if (auto* file = menuBar()->findChild<QMenu*>(QStringLiteral("mnuFile"))) {
        file->addSeparator();
        // The store is asked for when the command is chosen, because the menus are built before
        // one is opened. When store() gives null the command does nothing.
        QAction* paper = file->addAction(tr("&Paper Exam..."), this, guard_.slot([this] {
            if (Database* db = store())
                show_paper_exam(platform_, *db, this);
        }));
        paper->setObjectName("mnuPaper");
        QAction* grade = file->addAction(tr("&Grade Scanned Sheets..."), this, guard_.slot([this] {
            if (Database* db = store())
                grade_scanned_sheets(this, platform_, *db);
        }));
        grade->setObjectName("mnuGradeSheets");
        // What the results of an exam say: results in, and the statistics.
        file->addSeparator();
        add_results_menu(file, this, platform_, guard_, [this] { return store(); });
    }
    // Find, on the Edit menu after its own items.
    QMenu* edit = add_edit_menu(menuBar());
    edit->addSeparator();
    QAction* find = edit->addAction(tr("Find..."), this, guard_.slot([this] {
        if (Database* db = store())
            show_find(platform_, *db, this);
    }));
    find->setObjectName("mnuFind");
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

    QMenu* help = menuBar()->addMenu(tr("He&lp "));
    help->setObjectName("mnuHelp");
    QAction* contents = help->addAction(tr("Help Co&ntents"), this, guard_.slot([this] {
        show_help_index(platform_.addresses, platform_.helpSite);
    }));
    contents->setObjectName("mnuContents");
    QMenu* visit = help->addMenu(tr("&Visit"));
    visit->setObjectName("mnuVisit");
    QAction* website = visit->addAction(tr("Examora Website"), this, guard_.slot([this] {
        show_website(platform_.addresses, platform_.helpSite);
    }));
    website->setObjectName("mnuWebsite");
    QAction* about = help->addAction(tr("A&bout"), this, guard_.slot([this] {
        FrmAbout box(this);
        box.exec();
    }));
    about->setObjectName("mnuAbout");
}

void FrmMain::Form_Load(const StepHook& hook)
{
    // For a caller without a StartingStore of its own; this one lasts until the load has ended.
    StartingStore starting(platform_.bankFolder, hook);
    Form_Load(starting);
}

// A failure inside the try block does not reach the caller: Form_Load_failed undoes what was set
// up and shows the message.
void FrmMain::Form_Load(StartingStore& starting)
{
    setWindowTitle(kProgramTitle + QLatin1Char(' '));
    try {
        // A bank without Find's index gets it now; the box shows while a large one is indexed,
        // and Cancel leaves it without (Find builds it when it is first opened).
        ProgressOf indexing(platform_.progress, tr("Indexing the questions for Find..."));
        opened_ = starting.open(indexing.callbackUnlessQuick());
        // The cursor is built on the store and the browser on the cursor, which fixes this order.
        // The boxes are mapped before first() is called, so that the browser knows them when it
        // shows a category.
        categories_ = std::make_unique<CategoryCursor>(*opened_.store);
        browser_ = std::make_unique<RecordBrowser>(*categories_);
        for (size_t i = 0; i < std::size(kFields); ++i)
            browser_->map(boxes_[i], kFields[i].column);
        if (starting.hook())
            starting.hook()(10);
        if (browser_->count() == 0) {
            no_records();
        } else {
            browser_->first();
            rowShown();
        }
        // This holds for an empty bank too: no_records leaves Add alone, and the first category
        // must be possible to add.
        cmdAdd_->setEnabled(true);
    } catch (...) {
        Form_Load_failed(caughtError());
    }
}

void FrmMain::Form_Load_failed(const Error& error)
{
    setWindowTitle(kProgramTitle + QLatin1Char(' '));
    // The browser goes before the cursor it was built on, and the cursor before the store. Either
    // may still be null here, depending on how far the load came, and reset allows that.
    browser_.reset();
    categories_.reset();
    opened_ = OpenedStore();
    platform_.prompt.show(startupMessage(error), kProgramTitle, MessageIcon::None,
                          MessageButtons::Ok);
    // Without a store there is nothing to show and nothing a command could work on.
    no_records();
    // no_records does not touch Add, so it is turned off separately.
    cmdAdd_->setEnabled(false);
}

void FrmMain::Form_Unload()
{
    browser_.reset();
    categories_.reset();
    // There is no store after a failed load. Otherwise it is closed only when the browser and
    // cursor built on it are gone.
    if (opened_.store)
        opened_.store->close();
    opened_ = OpenedStore();
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    // The shown category is written back as leaving it would; while that fails the window stays
    // open with what was typed, and closing again tries again.
    if (!guard_.run([this] { up_record(); })) {
        event->ignore();
        return;
    }
    // This must follow the write-back, which needs the browser that Form_Unload drops.
    Form_Unload();
    event->accept();
}

int FrmMain::row_number() const
{
    return browser_ ? browser_->position() : 0;
}

int FrmMain::row_count() const
{
    return browser_ ? browser_->count() : 0;
}

int FrmMain::category_key() const
{
    // The load sets categories_ and browser_ together and they are dropped together, so testing
    // one is enough. A category still being added has no key yet and gives 0.
    return categories_ && !browser_->adding() ? categories_->loadedKey() : 0;
}

// Help and Exit are left out, as they work without a category.
void FrmMain::setToolButtons(bool enabled)
{
    cmdQuestions_->setEnabled(enabled);
    cmdPrint_->setEnabled(enabled);
    cmdExamlet_->setEnabled(enabled);
}

void FrmMain::read_row()
{
    // Cancelling the first category of an empty bank ends here, as does any other call that finds
    // no rows.
    if (row_count() == 0) {
        no_records();
        cmdAdd_->setEnabled(true);
        cmdDelete_->setEnabled(false);
        cmdSave_->hide();
        setToolButtons(false);
        return;
    }
    // The shown category comes again from the store; a column without a value shows empty.
    browser_->show(row_number());
    rowShown();
}

// Sets the controls for a category the browser already shows, so the browser has to be moved
// first: the number in the label is read back from it. The boxes are not enabled here, because
// only no_records disables them, and cmdAdd_Click and reload_categories turn them on again.
void FrmMain::rowShown()
{
    navigation_.follow(row_number(), row_count());
    cmdAdd_->setEnabled(true);
    cmdDelete_->setEnabled(true);
    cmdSave_->hide();
    cmdCancel_->hide();
    setToolButtons(true);
    lblEntry_->setText(tr("Category ") + QString::number(row_number()));
}

// Called before the shown category is left, reloaded or closed, and before the program exits.
// Without a browser, as after a failed load, there is nothing to write and it does nothing.
void FrmMain::up_record()
{
    // Not while adding: the new category was never saved. Any failure is thrown, so that the
    // window stays on the category with what was typed.
    if (browser_ && !browser_->adding())
        browser_->writeBack();
}

// Also used after a failed load, when browser_ is null. Add is left as it was, since that depends
// on the caller: an empty bank can take a category, a missing store cannot.
void FrmMain::no_records()
{
    if (browser_)
        browser_->clear();
    for (SpellText* box : boxes_) {
        box->setText(QString());
        box->setEnabled(false);
    }
    cmdExamlet_->setEnabled(false);
    cmdPrint_->setEnabled(false);
    cmdQuestions_->setEnabled(false);
    cmdSave_->hide();
    cmdCancel_->hide();
    cmdDelete_->setEnabled(false);
    navigation_.setEnabled(false);
    lblEntry_->setText(tr("No Records Found!"));
}

void FrmMain::reload_categories()
{
    if (!browser_)
        return;
    // The shown category is written back first, as leaving it would; a new one being added
    // keeps its boxes and stays the new one.
    const bool adding = browser_->adding();
    if (!adding)
        up_record();
    browser_->reload();
    if (adding)
        return;
    if (row_count() == 0)
        return no_records();
    // The bank may have been empty before the reload, in which case no_records had disabled the
    // boxes.
    for (SpellText* box : boxes_)
        box->setEnabled(true);
    read_row();
}

void FrmMain::moveTo(int position)
{
    // A failed write-back throws here, so the move is not made and the typed text stays in the
    // boxes.
    up_record();
    // Read before anything changes on the screen, and shown once.
    browser_->show(position);
    rowShown();
}

void FrmMain::cmdAdd_Click()
{
    // While a category is being added, moving, deleting and the tool buttons are off. Save and
    // Cancel both lead through read_row, which sets the buttons for the rows there are.
    navigation_.setEnabled(false);
    setToolButtons(false);
    cmdAdd_->setEnabled(false);
    cmdDelete_->setEnabled(false);
    cmdSave_->show();
    cmdCancel_->show();
    lblEntry_->setText(QString());
    // In an empty bank no_records had disabled them.
    for (SpellText* box : boxes_)
        box->setEnabled(true);
    browser_->startNew(); // empty boxes
    txtCategory_->setFocus();
}

void FrmMain::cmdSave_Click()
{
    // Checked before anything is saved; the window stays adding, so the user can type a name and
    // press Save again.
    if (isBlank(txtCategory_->text())) {
        platform_.prompt.show(tr("You must enter a name for this category!"), kProgramTitle,
                              MessageIcon::Information, MessageButtons::Ok);
        txtCategory_->setFocus();
        return;
    }
    // A failure is shown by the guard; the window stays adding with the typed values.
    browser_->saveNew();
    // Shows the saved category as the store now has it and hides Save and Cancel.
    read_row();
}

void FrmMain::cmdCancel_Click()
{
    browser_->cancelNew();
    read_row();
}

void FrmMain::cmdDelete_Click()
{
    const MessageAnswer answer =
        platform_.prompt.show(tr("Delete this category and each question contained within?"),
                              tr("Confirm Deletion"), MessageIcon::None, MessageButtons::YesNo);
    // Any other answer leaves the category alone.
    if (answer != MessageAnswer::Yes)
        return;
    // One statement: the category's questions go with it, or neither goes.
    browser_->removeShown();
    // first() is called directly and not through moveTo, whose up_record would try to write back
    // the category just removed.
    if (row_count() > 0) {
        browser_->first();
        rowShown();
    } else {
        no_records();
    }
}

void FrmMain::cmdQuestions_Click()
{
    // The key and name of the shown category are put in the settings before the editor is opened.
    platform_.settings.write(QStringLiteral("Counter"), QString::number(category_key()));
    platform_.settings.write(QStringLiteral("Category"), txtCategory_->text());
    cmdQuestions_->setEnabled(false);
    open_question_editor(platform_, *opened_.store, this);
    cmdQuestions_->setEnabled(true);
}

void FrmMain::cmdPrint_Click()
{
    // The prompt about the default printer, until its box is ticked.
    const QString print = platform_.settings.read(QStringLiteral("Print"), QStringLiteral("0"));
    // A setting that was never written reads as "0", so the prompt appears; only the number 1
    // skips it.
    if (settingAsNumber(print) != 1) {
        FrmHelpPrint prompt(platform_, this);
        prompt.exec();
    }
    // Off during the call, so that a second click cannot start the command again meanwhile.
    cmdPrint_->setEnabled(false);
    show_print_utility(platform_, *opened_.store, this);
    cmdPrint_->setEnabled(true);
}

void FrmMain::cmdHelp_Click()
{
    show_help_index(platform_.addresses, platform_.helpSite);
}

void FrmMain::cmdExit_Click()
{
    // The shown category is written back first; then the program ends at once.
    up_record();
    // A write-back that throws never gets this far, so the program keeps running with the typed
    // text still in the boxes.
    QCoreApplication::exit(0);
}

void FrmMain::cmdExamlet_Click()
{
    // Off during the call for the same reason as in cmdPrint_Click.
    cmdExamlet_->setEnabled(false);
    show_exam_generator(platform_, *opened_.store, this);
    cmdExamlet_->setEnabled(true);
}

} // namespace examora
