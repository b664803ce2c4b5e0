// The program's icon: every size the desktop's icon theme gets, the same pictures in the
// program's windows.
#include "widgets/program_icon.h"

#include <QtTest>

using namespace examora;

class TestProgramIcon : public QObject
{
    Q_OBJECT
private slots:
    void everyThemeSizeIsTheInstalledPicture()
    {
        const QIcon icon = program_icon();
        QVERIFY(!icon.isNull());
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                     qPrintable(QString::number(size)));
            const QString file =
                QStringLiteral(EXAMORA_ICONS "/%1x%1/org.examora.Examora.png").arg(size);
            QImage installed(file);
            QVERIFY2(!installed.isNull(), qPrintable(file));
            // Pixmaps keep their colours premultiplied by alpha.
            const QImage::Format f = QImage::Format_ARGB32_Premultiplied;
            QCOMPARE(icon.pixmap(size, size).toImage().convertToFormat(f),
                     installed.convertToFormat(f));
        }
    }
};

QTEST_MAIN(TestProgramIcon)
#include "tst_program_icon.moc"
