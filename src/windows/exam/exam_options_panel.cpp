#include "windows/exam/exam_options_panel.h"

#include "core/store/category_repository.h"
#include "core/store/question_repository.h"
#include "platform/platform.h"
#include "widgets/window_parts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace examora
{

namespace
{

const QString& kNoCategory = kNoCategoryMessage;
const QString& kNoOption = kNoOptionMessage;
const QString& kNoNumber = kNoNumberMessage;

QComboBox* makeList(QWidget* parent, const char* name)
{
    // A drop-down list the author picks from and cannot type into, in the order filled.
    auto* list = named(new QComboBox(parent), name);
    list->setEditable(false);
    list->setMinimumWidth(twips(list, 3135));
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

QGroupBox* makeFrame(QWidget* parent, const char* name)
{
    auto* frame = named(new QGroupBox(parent), name);
    frame->setMinimumWidth(twips(frame, 5415));
    return frame;
}

// Appends entries to a list without changing which one is picked: a list that had none picked
// still has none.
void append(QComboBox* list, const QStringList& entries)
{
    const int picked = list->currentIndex();
    list->addItems(entries);
    list->setCurrentIndex(picked);
}

// Half of n, an exact half going to the even neighbour; 1 for a single question.
int halfOf(int n)
{
    if (n == 1)
        return 1;
    const int half = n / 2;
    return (n % 2 == 1 && half % 2 == 1) ? half + 1 : half;
}

QString questionsLabel(int number)
{
    return QString::number(number) + QStringLiteral(" Questions");
}

} // namespace

const ExamOptionsCaptions& ExamOptionsCaptions::printUtility()
{
    static const ExamOptionsCaptions captions{
        QStringLiteral("Select questions at random from the database."),
        QStringLiteral("Use the questions I have selected"), 2775};
    return captions;
}

const ExamOptionsCaptions& ExamOptionsCaptions::examWizard()
{
    static const ExamOptionsCaptions captions{
        QStringLiteral("Choose questions randomly from the database"),
        QStringLiteral("Only choose those questions that I have selected."), 3975};
    return captions;
}

ExamOptionsPanel::ExamOptionsPanel(Platform& platform, Database& store,
                                   const ExamOptionsCaptions& captions, QWidget* parent)
    : QWidget(parent), store_(store), guard_(examToolReport(platform.prompt))
{
    setObjectName("ExamOptionsPanel");
    buildPanel(captions);
}

void ExamOptionsPanel::buildPanel(const ExamOptionsCaptions& captions)
{
    optRandom_ = named(new QRadioButton(captions.randomOption, this), "optRandom");
    optRandom_->setMinimumWidth(twips(this, 3735));
    fraRandom_ = makeFrame(this, "fraRandom");
    lblRandom_ =
        named(new QLabel(tr("Select a category and number of items."), fraRandom_), "lblRandom");
    cboRandom_ = makeList(fraRandom_, "cboRandom");
    lblNumber_ = named(new QLabel(fraRandom_), "lblNumber");
    lblNumber_->setAlignment(Qt::AlignCenter);
    lblNumber_->setMinimumWidth(twips(this, 1215));
    scrNumber_ = named(new QScrollBar(Qt::Horizontal, fraRandom_), "scrNumber");
    scrNumber_->setMinimumWidth(twips(this, 1215));
    scrNumber_->setRange(0, 32767);
    scrNumber_->setValue(0);
    scrNumber_->setSingleStep(1);
    scrNumber_->setPageStep(1);
    // Qt's scroll bars turn their arrow keys round by default: here the right arrow key, like
    // the right arrow button, raises the number.
    scrNumber_->setInvertedControls(false);
    auto* random = new QGridLayout(fraRandom_);
    random->addWidget(lblRandom_, 0, 0);
    random->addWidget(lblNumber_, 0, 1);
    random->addWidget(cboRandom_, 1, 0);
    random->addWidget(scrNumber_, 1, 1);
    random->setColumnStretch(0, 1);

    optSelect_ = named(new QRadioButton(captions.selectedOption, this), "optSelect");
    optSelect_->setMinimumWidth(twips(this, captions.selectedOptionWidth));
    fraSelect_ = makeFrame(this, "fraSelect");
    lblselect_ = named(new QLabel(tr("Select a category for this quiz."), fraSelect_), "lblselect");
    cboSelectCategory_ = makeList(fraSelect_, "cboSelectCategory");
    chkRandom_ = named(new QCheckBox(tr("Randomize the question order?"), fraSelect_), "chkRandom");
    auto* selected = new QGridLayout(fraSelect_);
    selected->addWidget(lblselect_, 0, 0);
    selected->addWidget(cboSelectCategory_, 1, 0);
    selected->addWidget(chkRandom_, 0, 1, 2, 1);
    selected->setColumnStretch(0, 1);

    // Each option heads its frame; choosing one turns the other off.
    auto* options = new QButtonGroup(this);
    options->addButton(optRandom_);
    options->addButton(optSelect_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(optRandom_, 0, Qt::AlignLeft);
    layout->addWidget(fraRandom_);
    layout->addSpacing(twips(this, 120));
    layout->addWidget(optSelect_, 0, Qt::AlignLeft);
    layout->addWidget(fraSelect_);
    layout->addStretch();

    // Nothing is chosen when the panel opens.
    for (QWidget* w : std::initializer_list<QWidget*>{lblRandom_, cboRandom_, scrNumber_,
                                                      lblselect_, cboSelectCategory_, chkRandom_})
        w->setEnabled(false);

    // The handlers run when an option is turned on (not when one already on is clicked again),
    // when the author picks a Random entry, and whenever the number changes.
    connect(optRandom_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            guard_.run([this] { optRandom_Click(); });
    });
    connect(optSelect_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            guard_.run([this] { optSelect_Click(); });
    });
    connect(cboRandom_, &QComboBox::activated, this, guard_.slot([this] { cboRandom_Click(); }));
    connect(scrNumber_, &QScrollBar::valueChanged, this, [this] { scrNumber_Change(); });
}

ExamChoice ExamOptionsPanel::choice() const
{
    return {optRandom_->isChecked(), cboRandom_->currentText(),         scrNumber_->value(),
            optSelect_->isChecked(), cboSelectCategory_->currentText(), chkRandom_->isChecked()};
}

std::optional<CheckFailure> ExamOptionsPanel::check(PanelCheck which)
{
    switch (which) {
    case PanelCheck::SelectedCategory:
        if (optSelect_->isChecked() && cboSelectCategory_->currentText().isEmpty())
            return CheckFailure{kNoCategory, MessageIcon::Information, this, cboSelectCategory_};
        break;
    case PanelCheck::RandomCategory:
        if (optRandom_->isChecked() && cboRandom_->currentText().isEmpty())
            return CheckFailure{kNoCategory, MessageIcon::Information, this, cboRandom_};
        break;
    case PanelCheck::OptionChosen:
        if (!optRandom_->isChecked() && !optSelect_->isChecked())
            return CheckFailure{kNoOption, MessageIcon::Information, this, nullptr};
        break;
    case PanelCheck::Number:
        if (optRandom_->isChecked() && scrNumber_->value() == 0)
            return CheckFailure{kNoNumber, MessageIcon::None, this, nullptr};
        break;
    }
    return std::nullopt;
}

void ExamOptionsPanel::optRandom_Click()
{
    // The store is read first: when it fails, the panel stays as it was.
    const bool noQuestion = QuestionRepository(store_).isEmpty();
    const QStringList names = CategoryRepository(store_).namesWithQuestions();

    for (QWidget* w : std::initializer_list<QWidget*>{cboSelectCategory_, chkRandom_, lblselect_})
        w->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{lblRandom_, cboRandom_, scrNumber_})
        w->setEnabled(true);
    cboSelectCategory_->clear();
    chkRandom_->setChecked(false);
    // The Random list is empty here: it is emptied whenever Selected is chosen. The number is
    // left as it is until a category is picked.
    if (noQuestion)
        scrNumber_->setEnabled(false);
    else
        append(cboRandom_, {kAllCategories});
    append(cboRandom_, names);
}

void ExamOptionsPanel::optSelect_Click()
{
    const bool noQuestion = QuestionRepository(store_).isEmpty();
    const QStringList names = CategoryRepository(store_).namesWithMarkedQuestions();

    for (QWidget* w : std::initializer_list<QWidget*>{cboSelectCategory_, chkRandom_, lblselect_})
        w->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{lblRandom_, cboRandom_, scrNumber_})
        w->setEnabled(false);
    lblNumber_->clear();
    // "All Available Categories" whenever the store holds a question, marked or not.
    if (!noQuestion)
        append(cboSelectCategory_, {kAllCategories});
    append(cboSelectCategory_, names);
    chkRandom_->setChecked(false);
    cboRandom_->clear();
    lblNumber_->clear();
}

void ExamOptionsPanel::cboRandom_Click()
{
    const QString picked = cboRandom_->currentText();
    QuestionRepository questions(store_);
    const int available = picked == kAllCategories ? questions.countInCategories()
                                                   : questions.countInCategoriesNamed(picked);
    scrNumber_->setEnabled(true);
    if (available == 0) {
        // The store changed under the panel and nothing is left to draw: no number, and the
        // Number check refuses the command.
        scrNumber_->setMinimum(0);
        scrNumber_->setValue(0);
        scrNumber_->setEnabled(false);
        return;
    }
    const int n = std::min(available, kMostDrawn);
    scrNumber_->setMinimum(1);
    scrNumber_->setMaximum(n);
    scrNumber_->setValue(halfOf(n));
    lblNumber_->setText(questionsLabel(scrNumber_->value()));
}

void ExamOptionsPanel::scrNumber_Change()
{
    lblNumber_->setText(questionsLabel(scrNumber_->value()));
}

} // namespace examora
