/*
 * Builds the question editor and ties its controls to the questions of one category. The
 * constructor only makes the window; Form_Load must follow to open the cursor on the category held
 * in the settings, put a RecordBrowser over it and map each field to the control of the same
 * object name. Navigation then works on one-based positions in the browser, and both objects are
 * dropped together by Form_Unload. Commands run through guard_, which catches their errors and
 * tells Form_Load whether opening succeeded. OK writes the shown question back before it lets the
 * window close.
 */
#include "windows/questions/frmQuestion.h"

#include "core/records/question_cursor.h"
#include "core/store/question_rules.h"
#include "core/version.h"
#include "platform/platform.h"
#include "widgets/clipboard_commands.h"
#include "widgets/record_browser.h"
#include "widgets/shared_commands.h"
#include "widgets/spell_text.h"
#include "widgets/window_parts.h"
#include "windows/questions/question_fields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace examora
{

namespace
{

// The object name is more than a label: Form_Load looks controls up by name, so a name changed
// here must still match the entry in kQuestionFields.
SpellText* makeBox(QWidget* parent, const char* name, const QString& tip, int widthTwips)
{
    auto* t = new SpellText(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setToolTip(tip);
    t->setMaxLength(2000);
    t->setMultiLine(true);
    t->setMinimumWidth(twips(t, widthTwips));
    return t;
}

// Without a colour no style sheet is set, and the caption keeps the look of the platform style.
QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& caption, const QString& tip,
                     const char* captionColour = nullptr)
{
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setToolTip(tip);
    if (captionColour)
        f->setStyleSheet(QStringLiteral("QGroupBox::title { color: %1; }")
                             .arg(QString::fromLatin1(captionColour)));
    return f;
}

} // namespace

// buildWindow() has to run before buildMenus(), which hangs the menu bar on the layout made there.
// No question is read here.
FrmQuestion::FrmQuestion(Platform& platform, Database& store, QWidget* parent)
    : QDialog(parent), platform_(platform), store_(store),
      guard_(recordWindowReport(platform.prompt))
{
    setObjectName("frmQuestion");
    // A fixed border without close, minimise or maximise buttons: OK is the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildWindow();
    buildMenus();
}

// Covers a window destroyed without OK; after OK both pointers are already empty and a second
// Form_Unload does nothing.
FrmQuestion::~FrmQuestion()
{
    Form_Unload();
}

void FrmQuestion::buildWindow()
{
    auto* Frame3 =
        makeFrame(this, "Frame3", tr("Question"), tr("The QUESTION field is required."), "#c00000");
    txtQuestion_ =
        makeBox(Frame3, "txtQuestion",
                tr("The QUESTION field is required, and contains your quiz question."), 6495);
    (new QVBoxLayout(Frame3))->addWidget(txtQuestion_);

    auto* Frame2 = makeFrame(this, "Frame2", tr("Correct"), QString(), "#c00000");
    auto* Frame4 = makeFrame(this, "Frame4", tr("Answers"),
                             tr("At least two RESPONSES are required."), "#ff0000");
    // The two name lists, the tips and the member arrays share one index: 2 stands for txtRC,
    // chkRC and the tip for response C. An entry moved in one list must move in all of them.
    static const char* const boxNames[] = {"txtRA", "txtRB", "txtRC", "txtRD", "txtRE"};
    static const char* const checkNames[] = {"chkRA", "chkRB", "chkRC", "chkRD", "chkRE"};
    const QString responseTips[] = {tr("RESPONSE A is required."), tr("RESPONSE B is required."),
                                    tr("RESPONSE C is optional."), tr("RESPONSE D is optional."),
                                    tr("RESPONSE E is optional.")};
    // Both frames use the same margins and spacing, so each tick sits beside its response.
    auto* checks = new QVBoxLayout(Frame2);
    auto* answers = new QVBoxLayout(Frame4);
    for (QVBoxLayout* l : {checks, answers})
        l->setSpacing(twips(this, 105));
    for (int i = 0; i < 5; ++i) {
        txtResponse_[size_t(i)] = makeBox(Frame4, boxNames[i], responseTips[i], 5655);
        answers->addWidget(txtResponse_[size_t(i)]);
        auto* tick = new QCheckBox(Frame2);
        tick->setObjectName(QString::fromLatin1(checkNames[i]));
        // A tick is lower than a text box by nature; giving it the box's height keeps the two
        // columns in step, row by row.
        tick->setFixedHeight(txtResponse_[size_t(i)]->sizeHint().height());
        chkResponse_[size_t(i)] = tick;
        checks->addWidget(tick, 0, Qt::AlignHCenter);
    }
    Frame2->setFixedWidth(twips(this, 735));

    auto* Frame5 = makeFrame(this, "Frame5", tr("Explanation"), QString());
    txtExplanation_ =
        makeBox(Frame5, "txtExplanation", tr("The EXPLANATION field is optional."), 6495);
    (new QVBoxLayout(Frame5))->addWidget(txtExplanation_);

    cmdAdd_ =
        commandButton(this, "cmdAdd", tr("&Add"), tr("ADD a new question to this category."), 1500);
    cmdDelete_ = commandButton(this, "cmdDelete", tr("&Delete"),
                               tr("DELETE the question from the Examora database."), 1500);
    cmdSave_ = commandButton(this, "cmdSave", tr("&Save"), tr("SAVE the edited question."), 1500);
    cmdCancel_ = commandButton(this, "cmdCancel", tr("&Cancel"),
                               tr("CANCEL your edits, and return to the question view."), 1500);

    auto* Frame1 = makeFrame(this, "Frame1", tr("Question Type"), QString());
    // One group: at most one type selected, and clearing all three stays possible (setOption).
    typeGroup_ = new QButtonGroup(this);
    auto* types = new QVBoxLayout(Frame1);
    // options_[i] stands for kTypes[i]; the click handler below relies on this to turn a button
    // into its type code.
    for (size_t i = 0; i < kTypes.size(); ++i) {
        auto* o = new QRadioButton(tr(kTypes[i].caption), Frame1);
        o->setObjectName(QString::fromLatin1(kTypes[i].option));
        typeGroup_->addButton(o);
        types->addWidget(o);
        options_[i] = o;
    }

    auto* Include = makeFrame(this, "Include", tr("Select ? ? ?"), QString());
    chkInclude_ = new QCheckBox(tr("Include this question in Examlet."), Include);
    chkInclude_->setObjectName("chkInclude");
    (new QVBoxLayout(Include))->addWidget(chkInclude_);

    navigation_.first = commandButton(this, "cmdFirst", "<<", tr("First."), 500);
    navigation_.previous = commandButton(this, "cmdPrevious", "<", tr("Previous"), 500);
    lblEntry_ = new QLabel(this);
    lblEntry_->setObjectName("lblEntry");
    lblEntry_->setAlignment(Qt::AlignCenter);
    lblEntry_->setMinimumWidth(twips(this, 3975));
    navigation_.next = commandButton(this, "cmdNext", ">", tr("Next"), 500);
    navigation_.last = commandButton(this, "cmdLast", ">>", tr("Last"), 500);
    cmdOk_ = commandButton(this, "cmdOk", tr("&Ok"),
                           tr("Close this sreen, and return to the main program."), 1500);

    // Left: the question, the ticks beside the answers, the explanation. Right: the commands,
    // the type and the mark. Below: navigation and OK.
    auto* answerRow = new QHBoxLayout;
    answerRow->addWidget(Frame2);
    answerRow->addWidget(Frame4, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(Frame3);
    left->addLayout(answerRow);
    left->addWidget(Frame5);
    auto* right = new QVBoxLayout;
    for (QPushButton* b : {cmdAdd_, cmdDelete_, cmdSave_, cmdCancel_})
        right->addWidget(b);
    right->addWidget(Frame1);
    right->addWidget(Include);
    right->addStretch();
    auto* navigation = new QHBoxLayout;
    navigation->addWidget(navigation_.first);
    navigation->addWidget(navigation_.previous);
    navigation->addWidget(lblEntry_, 1);
    navigation->addWidget(navigation_.next);
    navigation->addWidget(navigation_.last);

    auto* layout = new QGridLayout(this);
    layout->addLayout(left, 0, 0);
    layout->addLayout(right, 0, 1);
    layout->addLayout(navigation, 1, 0);
    layout->addWidget(cmdOk_, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Save and Cancel keep their place while hidden, so nothing below them moves.
    for (QPushButton* b : {cmdSave_, cmdCancel_}) {
        QSizePolicy policy = b->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        b->setSizePolicy(policy);
        // Both start hidden, as there is no edit yet to save or cancel.
        b->hide();
    }

    // The tab order follows the window: the question, each tick beside its response, the
    // explanation, the commands, the type and the mark, then the navigation and OK.
    std::vector<QWidget*> order{txtQuestion_};
    for (size_t i = 0; i < 5; ++i) {
        order.push_back(chkResponse_[i]);
        order.push_back(txtResponse_[i]);
    }
    // Save and Cancel are placed in the chain even while hidden; Qt passes over hidden widgets
    // when Tab is pressed, and they take their turn once shown.
    order.insert(order.end(), {txtExplanation_, cmdAdd_, cmdDelete_, cmdSave_, cmdCancel_});
    order.insert(order.end(), options_.begin(), options_.end());
    order.insert(order.end(), {chkInclude_, navigation_.first, navigation_.previous,
                               navigation_.next, navigation_.last, cmdOk_});
    // Each call puts one widget right after another, so the pairs must be linked from the front:
    // txtQuestion to chkRA, then chkRA to txtRA, and so on.
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Connects a button to a member function through the guard, so that an error thrown in the
    // command doesn't escape into Qt's event loop.
    const auto on = [this](QPushButton* button, void (FrmQuestion::*command)()) {
        connect(button, &QPushButton::clicked, this,
                guard_.slot([this, command] { (this->*command)(); }));
    };
    // Position and count are passed as functions, not as numbers, because both change as the
    // author moves, adds and deletes; they give 0 while no browser exists.
    navigation_.connectTo(
        this, guard_, [this] { return row_number(); }, [this] { return row_count(); },
        [this](int position) { moveTo(position); });
    on(cmdOk_, &FrmQuestion::cmdOk_Click);
    on(cmdAdd_, &FrmQuestion::cmdAdd_Click);
    on(cmdSave_, &FrmQuestion::cmdSave_Click);
    on(cmdCancel_, &FrmQuestion::cmdCancel_Click);
    on(cmdDelete_, &FrmQuestion::cmdDelete_Click);
    // The author's choice of a type; the editor's own selections call the handler directly.
    for (size_t i = 0; i < kTypes.size(); ++i)
        connect(options_[i], &QRadioButton::clicked, this, [this, i](bool selected) {
            // clicked isn't emitted by setChecked(), unlike toggled, so a type set by the program
            // doesn't pass for an author's choice.
            if (selected)
                guard_.run([this, i] { optionChosen(kTypes[i].code); });
        });
}

// Needs the layout from buildWindow(): layout() would be null before it. The Unselect action is
// kept in a member so that other methods can reach it, while the others are found by object name
// if at all.
void FrmQuestion::buildMenus()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName("menuBar");
    layout()->setMenuBar(bar);

    QMenu* tools = bar->addMenu(tr("&Tools"));
    tools->setObjectName("mnuTools");
    mnuUnselect_ = tools->addAction(tr("Unselect All Questions"), this,
                                    guard_.slot([this] { mnuUnselect_Click(); }));
    mnuUnselect_->setObjectName("mnuUnselect");
    tools->addSeparator();
    QAction* count = tools->addAction(tr("Count Selected Questions"), this,
                                      guard_.slot([this] { mnuCount_Click(); }));
    count->setObjectName("mnuCount");

    addUndoDelete(add_edit_menu(bar));

    QMenu* help = bar->addMenu(tr("&Help"));
    help->setObjectName("mnuHelp");
    QAction* contents = help->addAction(tr("Help Co&ntents"), this, guard_.slot([this] {
        show_help_index(platform_.addresses, platform_.helpSite);
    }));
    contents->setObjectName("mnuContents");
}

// Reads the setting afresh on each call and gives a null QVariant when it holds no usable key,
// which callers must test before they use the number.
QVariant FrmQuestion::categoryKey() const
{
    return categoryKeyOf(platform_.settings.read(QStringLiteral("Counter"), QString()));
}

// Opens the questions of the current category and shows the one asked for, or the first if it
// isn't among them. Failure leaves the window usable but empty, with Add disabled.
void FrmQuestion::Form_Load(qint64 shown)
{
    setWindowTitle(QStringLiteral("Examora Questions - [") +
                   platform_.settings.read(QStringLiteral("Category"), QString()) +
                   QLatin1Char(']'));
    // Read once, so the cursor and the test for Add at the end work with the same category.
    const QVariant key = categoryKey();
    const bool opened = guard_.run([&] {
        // A Counter that holds no key matches no question.
        questions_ = std::make_unique<QuestionCursor>(store_, platform_.clock,
                                                      key.isNull() ? 0 : key.toInt());
        // The browser works on the cursor it is given by reference, so the cursor must be made
        // first and outlive it.
        browser_ = std::make_unique<RecordBrowser>(*questions_);
        // The mapping has to be complete before show(), which needs to know the control for each
        // column.
        for (const QuestionField& field : kQuestionFields)
            browser_->map(findChild<QWidget*>(QString::fromLatin1(field.control)), field.column);
        if (browser_->count() == 0) {
            no_records();
        } else {
            // rowOf() counts from 0 and is negative for a question not in this category, while the
            // browser counts from 1: row 4 becomes position 5, and -1 is raised to 0 and becomes
            // position 1.
            browser_->show(std::max(questions_->rowOf(shown), 0) + 1);
            rowShown();
        }
    });
    // An error may come after the cursor or the browser was made. Dropping both turns a
    // half-opened state into a plain empty one, which row_number() and row_count() report as 0.
    if (!opened) {
        Form_Unload();
        no_records();
    }
    // Without a category to add to, or without the questions, a new question would be lost.
    if (key.isNull() || !browser_)
        cmdAdd_->setEnabled(false);
}

// The browser goes first because it refers to the cursor. Calling this again is harmless, as
// reset() on an empty pointer does nothing.
void FrmQuestion::Form_Unload()
{
    browser_.reset();
    questions_.reset();
}

// Positions start at 1, so 0 means that no question is shown, including before Form_Load and after
// Form_Unload.
int FrmQuestion::row_number() const
{
    return browser_ ? browser_->position() : 0;
}

int FrmQuestion::row_count() const
{
    return browser_ ? browser_->count() : 0;
}

void FrmQuestion::cmdOk_Click()
{
    // A write-back that fails keeps the window open on the question with what was typed.
    up_record();
    // Must come after the write-back, which needs the browser and the cursor that are released
    // here.
    Form_Unload();
    // Set before accept(), so that a close event arriving from here on is let through by
    // closeEvent().
    closing_ = true;
    accept();
}

void FrmQuestion::reject()
{
    // Escape would close the window without writing the shown question back.
}

// A close request from the window system, such as Alt+F4, comes here without passing through OK.
// It is refused until cmdOk_Click has written the question back and set closing_.
void FrmQuestion::closeEvent(QCloseEvent* event)
{
    if (closing_)
        event->accept();
    else
        event->ignore();
}

} // namespace examora
