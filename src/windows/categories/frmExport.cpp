/*
 * Lets the user pick what to export and hands the pick back as an ExportChoice. The widgets
 * themselves hold the state: choice() reads it from them, and updateOk() calls choice() after a
 * change to decide whether OK may be pressed.
 */
#include "windows/categories/frmExport.h"
#include "widgets/window_parts.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace examora
{

FrmExport::FrmExport(const std::vector<Category>& categories, int markedCount, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("frmExport");
    setWindowTitle(tr("Export Questions"));
    optCategories_ = new QRadioButton(tr("The questions of these &categories:"), this);
    optCategories_->setObjectName("optCategories");
    lstCategories_ = new QListWidget(this);
    lstCategories_->setObjectName("lstCategories");
    for (const Category& c : categories) {
        auto* item = new QListWidgetItem(c.category, lstCategories_);
        // The category's key travels with its item, so choice() needs neither the name nor the row
        // to find it.
        item->setData(Qt::UserRole, c.key);
        // ItemIsSelectable is left out: a category is chosen by its tick, not by a highlighted
        // row.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    optMarked_ =
        new QRadioButton(tr("The &marked questions of every category (%1)").arg(markedCount), this);
    optMarked_->setObjectName("optMarked");
    optMarked_->setEnabled(markedCount > 0);
    optCategories_->setChecked(true);

    cmdOK_ = new QPushButton(tr("OK"), this);
    cmdOK_->setObjectName("cmdOK");
    cmdOK_->setDefault(true);
    auto* cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName("cmdCancel");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(optCategories_);
    layout->addWidget(lstCategories_);
    layout->addWidget(optMarked_);
    layout->addLayout(buttonRow({cmdOK_, cmdCancel}));

    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The two radio buttons share a parent and exclude each other, so choosing either one toggles
    // this one and a single connection is enough.
    connect(optCategories_, &QRadioButton::toggled, this, &FrmExport::updateOk);
    connect(lstCategories_, &QListWidget::itemChanged, this, &FrmExport::updateOk);
    // The first state was set before the signals were connected. Nothing is ticked yet, so OK
    // starts disabled.
    updateOk();
}

ExportChoice FrmExport::choice() const
{
    ExportChoice choice;
    choice.marked = optMarked_->isChecked();
    // With the marked questions chosen, the ticks are ignored and categories stays empty.
    if (!choice.marked)
        for (int i = 0; i < lstCategories_->count(); ++i)
            if (lstCategories_->item(i)->checkState() == Qt::Checked)
                choice.categories.push_back(lstCategories_->item(i)->data(Qt::UserRole).toInt());
    return choice;
}

void FrmExport::updateOk()
{
    // Disabling the list keeps its ticks, so they count again when the user switches back.
    lstCategories_->setEnabled(optCategories_->isChecked());
    const ExportChoice c = choice();
    cmdOK_->setEnabled(c.marked || !c.categories.empty());
}

} // namespace examora
