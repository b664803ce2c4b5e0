#pragma once

#include "scan/graded_sheet.h"
#include "widgets/command_guard.h"

#include <QDialog>
#include <map>
#include <vector>

class QLineEdit;
class QPushButton;

namespace examora
{

class SheetCatalog;
struct Platform;

// One scanned sheet as read: its picture with every doubtful bubble outlined (a digit column
// read without one clear digit, too). For a sheet that was read, the teacher types the student
// number and the answer of each doubtful question as the student meant it; OK sets them and
// grades the sheet again. A sheet that could not be read shows its picture and its reason.
class FrmScanSheet : public QDialog
{
    Q_OBJECT
public:
    FrmScanSheet(Platform& platform, GradedSheet& sheet, std::vector<const PageRead*> pages,
                 const SheetCatalog& catalog, QWidget* parent = nullptr);

    // The page as read, with its doubts outlined.
    static QImage outlinedPicture(const PageRead& read, const SheetPage* layout);

private:
    void cmdOK_Click();

    Platform& platform_;
    GradedSheet& sheet_;
    const SheetCatalog& catalog_;
    CommandGuard guard_;
    QLineEdit* txtStudent_ = nullptr;
    std::map<int, QLineEdit*> txtAnswers_; // by question
};

} // namespace examora
