#include "windows/print/frmPrint.h"

#include "core/exam/create_outbin.h"
#include "core/print/test_files.h"
#include "platform/platform.h"
#include "widgets/busy_pointer.h"
#include "widgets/check_failure.h"
#include "widgets/shared_commands.h"
#include "widgets/spell_text.h"
#include "widgets/window_parts.h"
#include "windows/exam/exam_options_panel.h"
#include "windows/exam/selection_messages.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace examora
{

namespace
{

// How the test and the key are printed: Times New Roman 11.25 points, one-inch margins,
// portrait.
const PrintSettings kPrintSettings{
    QStringLiteral("Times New Roman"), 11.25, 1440, 1440, 1440, 1440, false};

// The panel's checks, in the order the print command applies them.
constexpr PanelCheck kChecks[] = {PanelCheck::SelectedCategory, PanelCheck::RandomCategory,
                                  PanelCheck::OptionChosen, PanelCheck::Number};

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    b->setMinimumWidth(twips(b, 1215));
    return b;
}

SpellText* makeBox(QWidget* parent, const char* name, int maxLength, bool multiLine)
{
    auto* box = named(new SpellText(parent), name);
    box->setMaxLength(maxLength);
    box->setMultiLine(multiLine);
    box->setMinimumWidth(twips(box, 5415));
    return box;
}

} // namespace

FrmPrint::FrmPrint(Platform& platform, Database& store, QWidget* parent)
    : QDialog(parent), platform_(platform), store_(store),
      guard_(printCommandReport(platform.prompt))
{
    setObjectName("frmPrint");
    setWindowTitle(tr("Examora Print Utility"));
    // A fixed border without close, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    buildWindow();
}

void FrmPrint::buildWindow()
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
    SSTab1_->addTab(headings, tr("Headings  "));

    panel_ = new ExamOptionsPanel(platform_, store_, ExamOptionsCaptions::printUtility());
    SSTab1_->addTab(panel_, tr("Questions  "));
    SSTab1_->setCurrentIndex(0);

    cmdCreate_ = makeButton(this, "cmdCreate", tr("&Print"));
    cmdCancel_ = makeButton(this, "cmdCancel", tr("&Cancel"));
    cmdHelp_ = makeButton(this, "cmdHelp", tr("&Help"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1_);
    layout->addLayout(buttonRow({cmdCreate_, cmdCancel_, cmdHelp_}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdCreate_, &QPushButton::clicked, this, guard_.slot([this] { cmdCreate_Click(); }));
    connect(cmdCancel_, &QPushButton::clicked, this, guard_.slot([this] { cmdCancel_Click(); }));
    connect(cmdHelp_, &QPushButton::clicked, this, guard_.slot([this] { cmdHelp_Click(); }));
    txtTitle_->setFocus();
}

void FrmPrint::reject() {}

void FrmPrint::cmdCreate_Click()
{
    for (PanelCheck check : kChecks) {
        if (const auto failure = panel_->check(check)) {
            show_check_failure(platform_.prompt, *failure);
            return;
        }
    }

    SelectionReport selection;
    {
        BusyPointer busy;
        selection = create_outbin(store_, platform_.random, panel_->choice());
    }
    // The selection's own box, if it has one; the command goes on whatever it says, and an
    // exam left empty stops it below with 3021 before any file is touched.
    show_selection_report(platform_.prompt, selection);

    // Any error from here on ends the command under the guard, the normal pointer back first.
    BusyPointer busy;
    const QString folder = platform_.bankFolder;
    save_test_and_key(store_, folder, {txtTitle_->text(), txtInstructions_->text()});
    // Both files are on disk before either is printed, also when nothing can print them.
    if (!platform_.printer.hasDefaultPrinter())
        throw Error(ErrorNumber::PrinterError, QStringLiteral("No default printer is set up."));
    for (const QString& file : {test_file(folder), key_file(folder)}) {
        if (!platform_.printer.printFile(file, kPrintSettings))
            throw Error(ErrorNumber::PrinterError,
                        QStringLiteral("Printer error: the default printer did not take ") +
                            QDir::toNativeSeparators(file));
    }
    accept();
}

void FrmPrint::cmdCancel_Click()
{
    QDialog::reject();
}

void FrmPrint::cmdHelp_Click()
{
    open_address(platform_.addresses,
                 help_page(platform_.helpSite, QStringLiteral("/help/print.htm")));
}

} // namespace examora
