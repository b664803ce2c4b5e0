// An export that cannot write its file: each failure of the file step gives its own error, and
// none leaves a file behind or touches the one that was there. A QTI package that cannot be made
// part way through fails the same way.
#include "core/error.h"
#include "core/interchange/export_questions.h"
#include "core/interchange/zip_package.h"
#include "file_size_limit.h"
#include "interchange_fixture.h"

#include <QtTest>
#include <random>

using namespace examora;
using namespace examora::test;

Q_DECLARE_METATYPE(examora::Format)

namespace
{

QString failure(const std::function<void()>& run)
{
    try {
        run();
    } catch (const Error& e) {
        return errorText(e);
    }
    return {};
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

} // namespace

class TestExportFailures : public QObject
{
    Q_OBJECT

private slots:
    void fileStepFails_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QString>("where"); // the folder of the file, or "limit" for a short one
        QTest::addColumn<bool>("old");      // a file of that name was there before
        QTest::addColumn<QString>("shown"); // the start of the error's text
        QTest::newRow("no such folder")
            << Format::Gift << "missing" << false << "76 Path not found";
        QTest::newRow("a folder no one may write")
            << Format::Csv << "/sys" << false << "70 Permission denied";
        for (const auto& [format, name] :
             {std::pair{Format::Gift, "GIFT"}, std::pair{Format::Moodle, "Moodle XML"},
              std::pair{Format::Csv, "CSV"}, std::pair{Format::Qti, "QTI"}}) {
            QTest::addRow("%s: the disk takes only part", name)
                << format << "limit" << false << "75 Path/File access error";
            QTest::addRow("%s: the disk takes only part of a new one", name)
                << format << "limit" << true << "75 Path/File access error";
        }
    }
    void fileStepFails()
    {
        QFETCH(Format, format);
        QFETCH(QString, where);
        QFETCH(bool, old);
        QFETCH(QString, shown);
        InterchangeBank bank;
        const int key = addCategory(*bank.db, "Algebra");
        {
            Database::Transaction tx(*bank.db);
            for (int i = 0; i < 800; ++i)
                addQuestion(*bank.db, key,
                            questionRow(QStringLiteral("Question %1 with a text of some length, as "
                                                       "a teacher types it")
                                            .arg(i),
                                        "MC", "B"));
            tx.commit();
        }
        const QString name = QStringLiteral("questions.out");
        const QString folder = where == "limit"     ? bank.file("out")
                               : where == "missing" ? bank.file("missing")
                                                    : where;
        if (where == "limit")
            QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(name);
        const QByteArray before("an export of last week\r\n");
        if (old) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        const QStringList filesBefore = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        QString error;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (where == "limit")
                limit = std::make_unique<FileSizeLimit>(64 * 1024);
            error = failure([&] { exportQuestions(*bank.db, path, format, {{key}, false}); });
        }
        QVERIFY2(error.startsWith(shown), qPrintable(error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), filesBefore);
        QCOMPARE(contentsOf(path), old ? before : QByteArray("<none>"));
        // With the disk free again the same export writes the file.
        if (where == "limit") {
            QCOMPARE(failure([&] {
                         exportQuestions(*bank.db, path, format, {{key}, false});
                     }),
                     QString());
            QVERIFY(QFileInfo(path).size() > 64 * 1024);
        }
    }

    // Stopped part way, as the questions are written, an export leaves the old file as it was
    // and nothing beside it, and reports no question.
    void cancelledPartWay_data()
    {
        QTest::addColumn<Format>("format");
        QTest::newRow("GIFT") << Format::Gift;
        QTest::newRow("Moodle XML") << Format::Moodle;
        QTest::newRow("CSV") << Format::Csv;
        QTest::newRow("QTI") << Format::Qti;
    }
    void cancelledPartWay()
    {
        QFETCH(Format, format);
        InterchangeBank bank;
        const int key = addCategory(*bank.db, "Algebra");
        for (int i = 0; i < 300; ++i)
            addQuestion(*bank.db, key,
                        questionRow(QStringLiteral("Question %1").arg(i), "TF", "A"));
        const QString folder = bank.file("out");
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath("questions.out");
        const QByteArray before("an export of last week\r\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        qint64 furthest = 0;
        const InterchangeReport report =
            exportQuestions(*bank.db, path, format, {{key}, false}, [&](qint64 done, qint64) {
                furthest = std::max(furthest, done);
                return done < 128;
            });
        QVERIFY(report.cancelled);
        QVERIFY(report.lines.empty());
        QCOMPARE(furthest, qint64(128));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"questions.out"});
        QCOMPARE(contentsOf(path), before);
    }

    // An archive whose device fails after its first entries gives 75 once the entry or the
    // archive ends, and so does a name a zip archive cannot hold.
    void packageFailsPartWay()
    {
        // A device that takes the first 8,000 bytes and refuses the rest.
        class ShortDisk : public QBuffer
        {
        protected:
            qint64 writeData(const char* data, qint64 length) override
            {
                return size() + length > 8000 ? -1 : QBuffer::writeData(data, length);
            }
        };
        QTemporaryDir folder;
        std::mt19937 random(75);
        QByteArray noise(5000, '\0'); // deflates to no less
        for (char& c : noise)
            c = char(random());
        for (const bool finishing : {false, true}) {
            ShortDisk disk;
            QVERIFY(disk.open(QIODevice::WriteOnly));
            ZipWriter zip(disk, folder.path());
            zip.startEntry("imsmanifest.xml").write(noise);
            zip.startEntry("items/q1.xml").write(noise);
            const QString error = failure([&] {
                if (finishing)
                    zip.finish();
                else
                    zip.startEntry("items/q2.xml");
            });
            QVERIFY2(error.startsWith("75 "), qPrintable(error));
        }
        {
            QBuffer out;
            QVERIFY(out.open(QIODevice::WriteOnly));
            ZipWriter zip(out, folder.path());
            const QString error = failure([&] { zip.startEntry(QString(70000, 'n')); });
            QVERIFY2(error.startsWith("75 "), qPrintable(error));
        }
        // The temporary file of the central directory goes with its writer.
        QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestExportFailures)
#include "tst_export_failures.moc"
