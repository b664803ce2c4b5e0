/*
 * Builds the three-page paper exam dialog and runs its Create command. The constructor lays out
 * the controls and connects the buttons through guard_, so an error thrown by a command ends that
 * command and not the program. Create works in a fixed order: check the panel and the seed, ask
 * for a file name, choose the questions, write the files, report and close. The cheap checks come
 * first, so a refused entry or a cancelled chooser returns before anything is selected or written.
 * The panel supplies the choice of questions, while options() gathers the headings and the
 * Versions page.
 */
#include "windows/paper/frmPaper.h"

#include "core/exam/create_outbin.h"
#include "core/version.h"
#include "paper/paper_size.h"
#include "platform/platform.h"
#include "widgets/check_failure.h"
#include "widgets/shared_commands.h"
#include "widgets/spell_text.h"
#include "widgets/window_parts.h"
#include "windows/exam/exam_options_panel.h"
#include "windows/exam/selection_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace examora
{

namespace
{

// The panel's checks, in the order Create applies them (the print utility's order).
constexpr PanelCheck kChecks[] = {PanelCheck::SelectedCategory, PanelCheck::RandomCategory,
                                  PanelCheck::OptionChosen, PanelCheck::Number};

// The upper bound is 2^64 - 1, the largest quint64; cmdCreate_Click shows this text when the seed
// box is empty or its number is larger.
const QString kBadSeed =
    QStringLiteral("The seed must be a whole number from 0 to 18446744073709551615.");

// A random seed for a new opening: nine digits, short enough to note down.
quint64 freshSeed(RandomSource& random)
{
    // The cast drops the fraction, so a next() of 0.25 gives 250000000; the result has at most
    // nine digits as long as next() stays below 1.
    return quint64(random.next() * 1e9);
}

// The width is in twips, 1440 to the inch, so 5415 is about 3.76 inches.
SpellText* makeBox(QWidget* parent, const char* name, int maxLength, bool multiLine)
{
    auto* box = named(new SpellText(parent), name);
    box->setMaxLength(maxLength);
    box->setMultiLine(multiLine);
    box->setMinimumWidth(twips(box, 5415));
    return box;
}

// Lists the written files one to a line for the closing message. The sheets path is added only on
// request, so the caller must pass the same tick that options() turned into a sheet count.
QString nativeNames(const PaperFiles& files, bool sheets)
{
    QString names = QDir::toNativeSeparators(files.test) + QLatin1Char('\n') +
                    QDir::toNativeSeparators(files.key);
    if (sheets)
        names += QLatin1Char('\n') + QDir::toNativeSeparators(files.sheets);
    return names;
}

} // namespace

// guard_ is initialised before the body runs because buildWindow() wraps the button slots in it.
FrmPaper::FrmPaper(Platform& platform, Database& store, QWidget* parent)
    : QDialog(parent), platform_(platform), store_(store),
      guard_(printCommandReport(platform.prompt))
{
    setObjectName("frmPaper");
    setWindowTitle(tr("Paper Exam"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    buildWindow();
}

void FrmPaper::buildWindow()
{
    SSTab1_ = named(new QTabWidget(this), "SSTab1");

    auto* headings = new QWidget;
    auto* lblTitle = named(new QLabel(tr("Examination Title"), headings), "lblTitle");
    txtTitle_ = makeBox(headings, "txtTitle", 200, false);
    auto* label1 = named(new QLabel(tr("Student Instructions"), headings), "Label1");
    txtInstructions_ = makeBox(headings, "txtInstructions", 2000, true);
    txtInstructions_->setMinimumHeight(twips(txtInstructions_, 1575));
    lblTitle->setBuddy(txtTitle_);
    label1->setBuddy(txtInstructions_);
    auto* page = new QVBoxLayout(headings);
    page->addWidget(lblTitle);
    page->addWidget(txtTitle_);
    page->addWidget(label1);
    page->addWidget(txtInstructions_, 1);
    SSTab1_->addTab(headings, tr("Headings"));

    // The panel is made without a parent; addTab() hands it to the tab widget, which then owns it.
    // The headings and versions pages are passed on the same way.
    panel_ = new ExamOptionsPanel(platform_, store_, ExamOptionsCaptions::printUtility());
    SSTab1_->addTab(panel_, tr("Questions"));
    versionsPage_ = buildVersionsPage();
    SSTab1_->addTab(versionsPage_, tr("Versions"));
    SSTab1_->setCurrentIndex(0);

    cmdCreate_ = commandButton(this, "cmdCreate", tr("C&reate"), QString(), 1215);
    cmdCancel_ = commandButton(this, "cmdCancel", tr("&Cancel"), QString(), 1215);
    cmdHelp_ = commandButton(this, "cmdHelp", tr("&Help"), QString(), 1215);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1_);
    layout->addLayout(buttonRow({cmdCreate_, cmdCancel_, cmdHelp_}));
    // Ties the window to the layout's size hint, so it can't be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdCreate_, &QPushButton::clicked, this, guard_.slot([this] { cmdCreate_Click(); }));
    connect(cmdCancel_, &QPushButton::clicked, this, guard_.slot([this] { cmdCancel_Click(); }));
    connect(cmdHelp_, &QPushButton::clicked, this, guard_.slot([this] { cmdHelp_Click(); }));
    txtTitle_->setFocus();
}

// Builds the page whose controls options() reads back. Nothing here is stored between openings:
// each window starts with one version, both shuffles on, no sheets and a fresh seed.
QWidget* FrmPaper::buildVersionsPage()
{
    auto* page = named(new QWidget, "fraVersions");
    spnVersions_ = named(new QSpinBox(page), "spnVersions");
    spnVersions_->setRange(1, kMostVersions);
    spnVersions_->setValue(1);
    chkShuffleQuestions_ =
        named(new QCheckBox(tr("Shuffle the question order in each version"), page),
              "chkShuffleQuestions");
    chkShuffleQuestions_->setChecked(true);
    chkShuffleResponses_ =
        named(new QCheckBox(tr("Shuffle the responses (True stays before False)"), page),
              "chkShuffleResponses");
    chkShuffleResponses_->setChecked(true);
    cboPaper_ = named(new QComboBox(page), "cboPaper");
    cboPaper_->addItem(paperName(PaperSize::A4), int(PaperSize::A4));
    cboPaper_->addItem(paperName(PaperSize::Letter), int(PaperSize::Letter));
    // Each item carries its PaperSize as an int, and findData() matches on that number, not on the
    // caption or the position. options() casts the same number back, so items can be reordered
    // freely but must keep their data.
    cboPaper_->setCurrentIndex(
        cboPaper_->findData(int(defaultPaper(platform_.printer.defaultPaperPoints()))));
    chkSheets_ = named(new QCheckBox(tr("Add answer sheets"), page), "chkSheets");
    spnSheets_ = named(new QSpinBox(page), "spnSheets");
    spnSheets_->setRange(1, kMostSheets);
    spnSheets_->setValue(30);
    // toggled fires only on a change, so the disabled state that matches the unticked box has to
    // be set by hand.
    spnSheets_->setEnabled(false);
    connect(chkSheets_, &QCheckBox::toggled, spnSheets_, &QWidget::setEnabled);
    txtSeed_ = named(new QLineEdit(page), "txtSeed");
    // Limits typing to 20 digits but not to the range: 99999999999999999999 fits the pattern yet
    // overflows a quint64, so cmdCreate_Click still has to test the conversion.
    txtSeed_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{1,20}")), txtSeed_));
    txtSeed_->setText(QString::number(freshSeed(platform_.random)));

    auto* form = new QFormLayout(page);
    form->addRow(named(new QLabel(tr("Number of versions"), page), "lblVersions"), spnVersions_);
    form->addRow(chkShuffleQuestions_);
    form->addRow(chkShuffleResponses_);
    form->addRow(named(new QLabel(tr("Paper size"), page), "lblPaper"), cboPaper_);
    form->addRow(chkSheets_);
    form->addRow(named(new QLabel(tr("Answer sheets per version"), page), "lblSheets"), spnSheets_);
    form->addRow(named(new QLabel(tr("Seed"), page), "lblSeed"), txtSeed_);
    return page;
}

// Takes the seed as an argument because only the caller has tested that the text converts.
PaperExamOptions FrmPaper::options(quint64 seed) const
{
    PaperExamOptions o;
    o.title = txtTitle_->text();
    o.instructions = txtInstructions_->text();
    o.versions = {spnVersions_->value(), chkShuffleQuestions_->isChecked(),
                  chkShuffleResponses_->isChecked(), seed};
    o.paper = PaperSize(cboPaper_->currentData().toInt());
    // The disabled spin box keeps its number, so the tick decides: unticked with 30 in the box
    // gives 0 sheets.
    o.sheetsPerVersion = chkSheets_->isChecked() ? spnSheets_->value() : 0;
    return o;
}

void FrmPaper::reject() {}

void FrmPaper::cmdCreate_Click()
{
    // Stops at the first failure, so the author sees one message at a time and the order of
    // kChecks decides which.
    for (PanelCheck check : kChecks) {
        if (const auto failure = panel_->check(check)) {
            show_check_failure(platform_.prompt, *failure);
            return;
        }
    }
    bool seedOk = false;
    const quint64 seed = txtSeed_->text().toULongLong(&seedOk);
    if (!seedOk) {
        // Passes the Versions page and the seed box along with the message, since another tab may
        // be in front when Create is pressed.
        show_check_failure(platform_.prompt,
                           {kBadSeed, MessageIcon::Information, versionsPage_, txtSeed_});
        return;
    }

    const SaveAsChoice file = platform_.saveAs.chooseSaveAs(kPaperFilter);
    if (file.fileName.isEmpty())
        return;

    // Declared outside the block because the pointer's scope must end before the report box opens,
    // while the chosen ids are still needed for the save.
    SelectionReport selection;
    {
        BusyPointer busy;
        // Draws from platform_.random, not from the typed seed: the same seed alone doesn't bring
        // back the same choice of questions.
        selection = create_outbin(store_, platform_.random, panel_->choice());
    }
    // The selection's own box, if it has one; an exam left empty stops below with 3021 before
    // any file is touched.
    show_selection_report(platform_.prompt, selection);

    PaperExamResult made;
    {
        BusyPointer busy;
        made = save_paper_exam(store_, selection.questionIds, file.fileName, options(seed),
                               platform_.clock, platform_.random);
    }
    // The paths are filled in last, so a percent sign followed by a digit in a folder name isn't
    // taken for a placeholder by a later arg().
    platform_.prompt.show(QStringLiteral("The paper exam %1 (seed %2) is written:\n%3")
                              .arg(made.examId)
                              .arg(made.seed)
                              .arg(nativeNames(made.files, chkSheets_->isChecked())),
                          kProgramTitle, MessageIcon::Information, MessageButtons::Ok);
    // Reached only when the save has returned normally; an error leaves through the guard and the
    // window stays open.
    accept();
}

// Names the base class on purpose: a plain reject() would run the empty override above and the
// window would never close.
void FrmPaper::cmdCancel_Click()
{
    QDialog::reject();
}

void FrmPaper::cmdHelp_Click()
{
    open_address(platform_.addresses,
                 help_page(platform_.helpSite, QStringLiteral("/help/paper.htm")));
}

void show_paper_exam(Platform& platform, Database& store, QWidget* parent)
{
    FrmPaper window(platform, store, parent);
    window.exec();
}

} // namespace examora
