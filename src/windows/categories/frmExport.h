#pragma once

#include "core/interchange/export_questions.h"
#include "core/store/category.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QRadioButton;

namespace examora
{

// The choice of what to export: one or several categories (lstCategories, ticked), or the
// questions marked for exams (optMarked).
class FrmExport : public QDialog
{
    Q_OBJECT
public:
    FrmExport(const std::vector<Category>& categories, int markedCount, QWidget* parent = nullptr);

    ExportChoice choice() const;

private:
    void updateOk();

    QRadioButton* optCategories_;
    QRadioButton* optMarked_;
    QListWidget* lstCategories_;
    QPushButton* cmdOK_;
};

} // namespace examora
