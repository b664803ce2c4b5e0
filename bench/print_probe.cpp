// The print utility as the memory benchmark measures it: the window opened on the bank in the
// folder given, offscreen, with services that print nothing (and fail the run at any message
// box); the marked questions of every category chosen and Print clicked, so that the program
// draws the exam and writes test.txt and key.txt beside the bank. Exits 0 once both are there.
#include "core/exam/exam_choice.h"
#include "core/print/test_files.h"
#include "core/store/database.h"
#include "quiet_platform.h"
#include "windows/print/frmPrint.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>

using namespace examora;

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: print_probe <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    quiet::QuietPlatform quiet(folder);
    auto store = Database::open(QDir(folder).filePath(QStringLiteral("data.mdb")));
    FrmPrint utility(quiet.platform, *store);
    utility.show();
    QApplication::processEvents();
    utility.findChild<QRadioButton*>(QStringLiteral("optSelect"))->click();
    auto* categories = utility.findChild<QComboBox*>(QStringLiteral("cboSelectCategory"));
    categories->setCurrentIndex(categories->findText(kAllCategories));
    utility.findChild<QPushButton*>(QStringLiteral("cmdCreate"))->click();
    if (!QFile::exists(test_file(folder)) || !QFile::exists(key_file(folder))) {
        std::fprintf(stderr, "the test and the key were not written\n");
        return 3;
    }
    return 0;
}
