#include "windows/find/frmFind.h"

#include "core/search/search_index.h"
#include "core/store/category_repository.h"
#include "core/store/question.h"
#include "platform/platform.h"
#include "widgets/progress_of.h"
#include "widgets/text_box.h"
#include "widgets/window_parts.h"
#include "windows/find/found_text_delegate.h"
#include "windows/questions/open_question_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace examora
{

namespace
{

// The type list: its captions and the codes they stand for; the first one is every type.
const struct {
    const char* caption;
    const char* code;
} kTypeChoices[] = {{"Any Type", nullptr},
                    {"True/False", "TF"},
                    {"Multiple Choice", "MC"},
                    {"Multiple Answer", "MA"}};

const char* const kAllCategories = "All Available Categories";

} // namespace

FrmFind::FrmFind(Platform& platform, Database& store, QWidget* parent)
    : QDialog(parent), platform_(platform), store_(store),
      guard_(recordWindowReport(platform.prompt)), found_(store)
{
    setObjectName("frmFind");
    setWindowTitle(tr("Find Questions"));
    typing_.setSingleShot(true);
    typing_.setInterval(kTypingPause);
    buildWindow();
    guard_.run([this] { loadCategories(); });
    // A page the list could not read as it scrolled is reported as any failed command is.
    found_.setFailureReport([this](const Error& e) { guard_.run([&e] { throw e; }); });
}

void FrmFind::buildWindow()
{
    auto* lblFind = named(new QLabel(tr("&Find:"), this), "lblFind");
    txtFind_ = named(new TextBox(this), "txtFind");
    txtFind_->setToolTip(tr("Every word typed must occur in the question, a response or the "
                            "explanation."));
    txtFind_->setMinimumWidth(txtFind_->fontMetrics().averageCharWidth() * 60);
    lblFind->setBuddy(txtFind_);

    auto* lblType = named(new QLabel(tr("&Type:"), this), "lblType");
    cboType_ = named(new QComboBox(this), "cboType");
    for (const auto& choice : kTypeChoices)
        cboType_->addItem(tr(choice.caption),
                          choice.code ? QVariant(QString::fromLatin1(choice.code)) : QVariant());
    lblType->setBuddy(cboType_);

    auto* lblCategory = named(new QLabel(tr("&Category:"), this), "lblCategory");
    cboCategory_ = named(new QComboBox(this), "cboCategory");
    cboCategory_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboCategory_->setMinimumContentsLength(30);
    lblCategory->setBuddy(cboCategory_);

    chkMarked_ = named(new QCheckBox(tr("Only questions &marked for exams"), this), "chkMarked");

    lstFound_ = named(new QTableView(this), "lstFound");
    lstFound_->setModel(&found_);
    lstFound_->setItemDelegateForColumn(FoundModel::QuestionColumn,
                                        new FoundTextDelegate(lstFound_));
    lstFound_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstFound_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstFound_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstFound_->setWordWrap(false);
    lstFound_->verticalHeader()->hide();
    lstFound_->horizontalHeader()->setStretchLastSection(true);
    const int letter = lstFound_->fontMetrics().averageCharWidth();
    lstFound_->setColumnWidth(FoundModel::CategoryColumn, letter * 24);
    lstFound_->setColumnWidth(FoundModel::TypeColumn, letter * 16);
    lstFound_->setMinimumSize(letter * 110, lstFound_->fontMetrics().height() * 16);

    lblFound_ = named(new QLabel(this), "lblFound");
    cmdOpen_ = commandButton(this, "cmdOpen", tr("&Open"),
                             tr("Edit the chosen question in the question editor."));
    cmdClose_ = commandButton(this, "cmdClose", tr("C&lose"), tr("Close this window."));
    cmdOpen_->setEnabled(false);

    auto* filters = new QGridLayout;
    filters->addWidget(lblFind, 0, 0);
    filters->addWidget(txtFind_, 0, 1, 1, 3);
    filters->addWidget(lblType, 1, 0);
    filters->addWidget(cboType_, 1, 1);
    filters->addWidget(lblCategory, 1, 2);
    filters->addWidget(cboCategory_, 1, 3);
    filters->addWidget(chkMarked_, 2, 1, 1, 3);
    filters->setColumnStretch(3, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblFound_, 1);
    bottom->addWidget(cmdOpen_);
    bottom->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(lstFound_, 1);
    layout->addLayout(bottom);

    // The list follows the typing once it pauses, and a filter at once; Enter in the box does
    // not wait and moves to the list.
    connect(txtFind_, &QLineEdit::textChanged, this, [this] { typing_.start(); });
    connect(&typing_, &QTimer::timeout, this, guard_.slot([this] { txtFind_Change(); }));
    connect(txtFind_, &QLineEdit::returnPressed, this, guard_.slot([this] {
        typing_.stop();
        txtFind_Change();
        if (found_.rowCount() > 0)
            lstFound_->setFocus();
    }));
    const auto refind = guard_.slot([this] {
        typing_.stop();
        find();
    });
    connect(cboType_, &QComboBox::currentIndexChanged, this, refind);
    connect(cboCategory_, &QComboBox::currentIndexChanged, this, refind);
    connect(chkMarked_, &QCheckBox::toggled, this, refind);
    connect(lstFound_, &QAbstractItemView::activated, this,
            guard_.slot([this] { cmdOpen_Click(); }));
    connect(lstFound_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { cmdOpen_->setEnabled(current.isValid()); });
    // The count follows the pages the list reads as it scrolls down.
    connect(&found_, &QAbstractItemModel::rowsInserted, this, [this] { showCount(); });
    connect(cmdOpen_, &QPushButton::clicked, this, guard_.slot([this] { cmdOpen_Click(); }));
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::accept);
}

void FrmFind::loadCategories()
{
    // The category chosen stays chosen while it still holds questions.
    const QVariant chosen = cboCategory_->currentData();
    const QSignalBlocker quiet(cboCategory_);
    cboCategory_->clear();
    cboCategory_->addItem(tr(kAllCategories));
    for (const QString& name : CategoryRepository(store_).namesWithQuestions())
        cboCategory_->addItem(name, name);
    cboCategory_->setCurrentIndex(std::max(0, cboCategory_->findData(chosen)));
}

SearchRequest FrmFind::request() const
{
    SearchRequest request;
    request.words = txtFind_->text();
    if (const QVariant code = cboType_->currentData(); code.isValid())
        request.type = code.toString();
    request.markedOnly = chkMarked_->isChecked();
    if (const QVariant name = cboCategory_->currentData(); name.isValid())
        request.category = name.toString();
    return request;
}

void FrmFind::txtFind_Change()
{
    find();
}

void FrmFind::find()
{
    const SearchRequest asked = request();
    // A failed search leaves the list empty and says so; the box keeps what was typed.
    try {
        if (asked.words.trimmed().isEmpty())
            found_.clear();
        else
            found_.search(asked);
    } catch (...) {
        showCount();
        throw;
    }
    if (found_.rowCount() > 0)
        lstFound_->setCurrentIndex(found_.index(0, FoundModel::QuestionColumn));
    showCount();
}

void FrmFind::showCount()
{
    const int rows = found_.rowCount();
    cmdOpen_->setEnabled(lstFound_->currentIndex().isValid());
    if (txtFind_->text().trimmed().isEmpty())
        lblFound_->clear();
    else if (rows == 0)
        lblFound_->setText(tr("No questions found."));
    else if (!found_.complete())
        lblFound_->setText(tr("%1 or more questions found.").arg(rows));
    else if (rows == 1)
        lblFound_->setText(tr("1 question found."));
    else
        lblFound_->setText(tr("%1 questions found.").arg(rows));
}

void FrmFind::cmdOpen_Click()
{
    const QModelIndex current = lstFound_->currentIndex();
    if (!current.isValid())
        return;
    const FoundQuestion question = found_.at(current.row());
    // The editor opens on the question's category as the main window's Edit Questions opens
    // it: through the settings it reads.
    platform_.settings.write(QStringLiteral("Counter"), QString::number(question.categoryKey));
    platform_.settings.write(QStringLiteral("Category"), orEmpty(question.category));
    open_question_editor(platform_, store_, this, question.id);

    // What the editor changed shows at once: the search runs again, on the same question
    // where it is still found.
    loadCategories();
    const int column = current.column();
    find();
    const int row = found_.rowOf(question.id);
    if (row >= 0)
        lstFound_->setCurrentIndex(found_.index(row, column));
    showCount();
}

void show_find(Platform& platform, Database& store, QWidget* parent)
{
    // Find works through its index: a bank whose start was told to leave it unbuilt builds it
    // now, and stays without Find when told so again.
    if (!searchIndexInStep(store)) {
        ProgressOf indexing(platform.progress, FrmFind::tr("Indexing the questions for Find..."));
        if (!buildSearchIndex(store, indexing.callbackUnlessQuick()))
            return;
    }
    // Created for this opening and gone when it closes.
    FrmFind window(platform, store, parent);
    window.exec();
}

} // namespace examora
