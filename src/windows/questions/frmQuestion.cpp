#include "windows/questions/frmQuestion.h"

#include "core/error.h"
#include "core/store/database.h"
#include "core/store/question_rules.h"
#include "core/store/recordset.h"
#include "core/version.h"
#include "platform/platform.h"
#include "widgets/clipboard_commands.h"
#include "widgets/shared_commands.h"
#include "widgets/spell_text.h"

#include <QApplication>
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

namespace examora
{

namespace
{

// Places and sizes of the window are kept in twips (1/1440 inch), as the window was drawn.
int twips(const QWidget* w, int value)
{
    return qRound(value * w->logicalDpiX() / 1440.0);
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& tip, int widthTwips)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setFixedWidth(twips(b, widthTwips));
    return b;
}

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

FrmQuestion::FrmQuestion(Platform& platform, Database& store, QWidget* parent)
    : QDialog(parent), platform_(platform), store_(store)
{
    setObjectName("frmQuestion");
    // A fixed border without close, minimise or maximise buttons: OK is the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildWindow();
    buildMenus();
}

FrmQuestion::~FrmQuestion()
{
    Form_Unload();
}

void FrmQuestion::buildWindow()
{
    Frame3_ =
        makeFrame(this, "Frame3", tr("Question"), tr("The QUESTION field is required."), "#c00000");
    txtQuestion_ =
        makeBox(Frame3_, "txtQuestion",
                tr("The QUESTION field is required, and contains your quiz question."), 6495);
    (new QVBoxLayout(Frame3_))->addWidget(txtQuestion_);

    Frame2_ = makeFrame(this, "Frame2", tr("Correct"), QString(), "#c00000");
    Frame4_ = makeFrame(this, "Frame4", tr("Answers"), tr("At least two RESPONSES are required."),
                        "#ff0000");
    static const char* const boxNames[] = {"txtRA", "txtRB", "txtRC", "txtRD", "txtRE"};
    static const char* const checkNames[] = {"chkRA", "chkRB", "chkRC", "chkRD", "chkRE"};
    const QString responseTips[] = {tr("RESPONSE A is required."), tr("RESPONSE B is required."),
                                    tr("RESPONSE C is optional."), tr("RESPONSE D is optional."),
                                    tr("RESPONSE E is optional.")};
    // Both frames use the same margins and spacing, so each tick sits beside its response.
    auto* checks = new QVBoxLayout(Frame2_);
    auto* answers = new QVBoxLayout(Frame4_);
    for (QVBoxLayout* l : {checks, answers})
        l->setSpacing(twips(this, 105));
    for (int i = 0; i < 5; ++i) {
        txtResponse_[size_t(i)] = makeBox(Frame4_, boxNames[i], responseTips[i], 5655);
        answers->addWidget(txtResponse_[size_t(i)]);
        auto* tick = new QCheckBox(Frame2_);
        tick->setObjectName(QString::fromLatin1(checkNames[i]));
        tick->setFixedHeight(txtResponse_[size_t(i)]->sizeHint().height());
        chkResponse_[size_t(i)] = tick;
        checks->addWidget(tick, 0, Qt::AlignHCenter);
    }
    Frame2_->setFixedWidth(twips(this, 735));

    Frame5_ = makeFrame(this, "Frame5", tr("Explanation"), QString());
    txtExplanation_ =
        makeBox(Frame5_, "txtExplanation", tr("The EXPLANATION field is optional."), 6495);
    (new QVBoxLayout(Frame5_))->addWidget(txtExplanation_);

    cmdAdd_ =
        makeButton(this, "cmdAdd", tr("&Add"), tr("ADD a new question to this category."), 1500);
    cmdDelete_ = makeButton(this, "cmdDelete", tr("&Delete"),
                            tr("DELETE the question from the Examora database."), 1500);
    cmdSave_ = makeButton(this, "cmdSave", tr("&Save"), tr("SAVE the edited question."), 1500);
    cmdCancel_ = makeButton(this, "cmdCancel", tr("&Cancel"),
                            tr("CANCEL your edits, and return to the question view."), 1500);

    Frame1_ = makeFrame(this, "Frame1", tr("Question Type"), QString());
    optTFalse_ = new QRadioButton(tr("True/False"), Frame1_);
    optTFalse_->setObjectName("optTFalse");
    optMChoice_ = new QRadioButton(tr("Multiple Choice"), Frame1_);
    optMChoice_->setObjectName("optMChoice");
    optMAnswer_ = new QRadioButton(tr("Multiple Answer"), Frame1_);
    optMAnswer_->setObjectName("optMAnswer");
    // One group: at most one type selected, and clearing all three stays possible (setOption).
    typeGroup_ = new QButtonGroup(this);
    auto* types = new QVBoxLayout(Frame1_);
    for (QRadioButton* o : {optTFalse_, optMChoice_, optMAnswer_}) {
        typeGroup_->addButton(o);
        types->addWidget(o);
    }

    Include_ = makeFrame(this, "Include", tr("Select ? ? ?"), QString());
    chkInclude_ = new QCheckBox(tr("Include this question in Examlet."), Include_);
    chkInclude_->setObjectName("chkInclude");
    (new QVBoxLayout(Include_))->addWidget(chkInclude_);

    cmdFirst_ = makeButton(this, "cmdFirst", "<<", tr("First."), 500);
    cmdPrevious_ = makeButton(this, "cmdPrevious", "<", tr("Previous"), 500);
    lblEntry_ = new QLabel(this);
    lblEntry_->setObjectName("lblEntry");
    lblEntry_->setAlignment(Qt::AlignCenter);
    lblEntry_->setMinimumWidth(twips(this, 3975));
    cmdNext_ = makeButton(this, "cmdNext", ">", tr("Next"), 500);
    cmdLast_ = makeButton(this, "cmdLast", ">>", tr("Last"), 500);
    cmdOk_ = makeButton(this, "cmdOk", tr("&Ok"),
                        tr("Close this sreen, and return to the main program."), 1500);

    // Left: the question, the ticks beside the answers, the explanation. Right: the commands,
    // the type and the mark. Below: navigation and OK.
    auto* answerRow = new QHBoxLayout;
    answerRow->addWidget(Frame2_);
    answerRow->addWidget(Frame4_, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(Frame3_);
    left->addLayout(answerRow);
    left->addWidget(Frame5_);
    auto* right = new QVBoxLayout;
    for (QPushButton* b : {cmdAdd_, cmdDelete_, cmdSave_, cmdCancel_})
        right->addWidget(b);
    right->addWidget(Frame1_);
    right->addWidget(Include_);
    right->addStretch();
    auto* navigation = new QHBoxLayout;
    navigation->addWidget(cmdFirst_);
    navigation->addWidget(cmdPrevious_);
    navigation->addWidget(lblEntry_, 1);
    navigation->addWidget(cmdNext_);
    navigation->addWidget(cmdLast_);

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
        b->hide();
    }

    connect(cmdFirst_, &QPushButton::clicked, this,
            [this] { guarded([this] { cmdFirst_Click(); }); });
    connect(cmdPrevious_, &QPushButton::clicked, this,
            [this] { guarded([this] { cmdPrevious_Click(); }); });
    connect(cmdNext_, &QPushButton::clicked, this,
            [this] { guarded([this] { cmdNext_Click(); }); });
    connect(cmdLast_, &QPushButton::clicked, this,
            [this] { guarded([this] { cmdLast_Click(); }); });
    connect(cmdOk_, &QPushButton::clicked, this, [this] { guarded([this] { cmdOk_Click(); }); });
    connect(cmdAdd_, &QPushButton::clicked, this, [this] { guarded([this] { cmdAdd_Click(); }); });
    connect(cmdSave_, &QPushButton::clicked, this,
            [this] { guarded([this] { cmdSave_Click(); }); });
    connect(cmdCancel_, &QPushButton::clicked, this,
            [this] { guarded([this] { cmdCancel_Click(); }); });
    connect(cmdDelete_, &QPushButton::clicked, this,
            [this] { guarded([this] { cmdDelete_Click(); }); });
    // The author's choice of a type; the editor's own selections call the handlers directly.
    connect(optTFalse_, &QRadioButton::clicked, this, [this](bool on) {
        if (on)
            guarded([this] { optTFalse_Click(); });
    });
    connect(optMChoice_, &QRadioButton::clicked, this, [this](bool on) {
        if (on)
            guarded([this] { optMChoice_Click(); });
    });
    connect(optMAnswer_, &QRadioButton::clicked, this, [this](bool on) {
        if (on)
            guarded([this] { optMAnswer_Click(); });
    });
}

void FrmQuestion::buildMenus()
{
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName("menuBar");
    layout()->setMenuBar(menuBar_);

    QMenu* tools = menuBar_->addMenu(tr("&Tools"));
    tools->setObjectName("mnuTools");
    mnuUnselect_ = tools->addAction(tr("Unselect All Questions"), this,
                                    [this] { guarded([this] { mnuUnselect_Click(); }); });
    mnuUnselect_->setObjectName("mnuUnselect");
    tools->addSeparator();
    mnuCount_ = tools->addAction(tr("Count Selected Questions"), this,
                                 [this] { guarded([this] { mnuCount_Click(); }); });
    mnuCount_->setObjectName("mnuCount");

    add_edit_menu(menuBar_);

    QMenu* help = menuBar_->addMenu(tr("&Help"));
    help->setObjectName("mnuHelp");
    QAction* contents = help->addAction(tr("Help Co&ntents"), this, [this] {
        show_help_index(platform_.addresses, platform_.helpSite);
    });
    contents->setObjectName("mnuContents");
}

QVariant FrmQuestion::categoryKey() const
{
    return categoryKeyOf(platform_.settings.read(QStringLiteral("Counter"), QString()));
}

void FrmQuestion::reportError(const Error& error)
{
    platform_.prompt.show(errorText(error), kProgramTitle, MessageIcon::Critical,
                          MessageButtons::Ok);
}

void FrmQuestion::guarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const Error& e) {
        reportError(e);
    }
}

void FrmQuestion::Form_Load()
{
    setWindowTitle(QStringLiteral("Examora Questions - [") +
                   platform_.settings.read(QStringLiteral("Category"), QString()) +
                   QLatin1Char(']'));
    const QVariant key = categoryKey();
    try {
        // The key is bound, never pasted into the statement.
        question_set_ = store_.openQuery(
            QStringLiteral("select * from questions where cat_key = ? ORDER BY MODIFIED"), {key});
        if (question_set_->recordCount() == 0) {
            no_records();
        } else {
            row_number_ = 1;
            question_set_->moveLast();
            row_count_ = question_set_->recordCount();
            question_set_->moveFirst();
            read_row();
        }
    } catch (const Error& e) {
        question_set_.reset();
        reportError(e);
        no_records();
    }
    // Without a category to add to, or without the cursor, a new question would be lost.
    if (key.isNull() || !question_set_)
        cmdAdd_->setEnabled(false);
}

void FrmQuestion::Form_Unload()
{
    if (question_set_)
        question_set_->close();
    question_set_.reset();
}

void FrmQuestion::cmdOk_Click()
{
    up_record();
    Form_Unload();
    closing_ = true;
    accept();
}

void FrmQuestion::reject()
{
    // Escape would close the window without writing the shown question back.
}

void FrmQuestion::closeEvent(QCloseEvent* event)
{
    if (closing_)
        event->accept();
    else
        event->ignore();
}

} // namespace examora
