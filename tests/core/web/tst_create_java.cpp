// The practice quiz generator's steps around the page: the Save As chooser, the file, the view
// prompt and the critical-error report.

#include "core/error.h"
#include "core/store/exam_repository.h"
#include "core/web/practice_page.h"
#include "exam_fixtures.h"
#include "scripted_platform.h"
#include "widgets/shared_commands.h"
#include "windows/web/create_java.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace examora;
using namespace examora::test;

namespace
{

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class CreateJavaTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPlatform> t_;
    std::unique_ptr<Database> db_;
    QString pages_; // a folder for the chosen files, apart from the data file

    QString pagePath(const QString& name) const { return QDir(pages_).filePath(name); }

    QByteArray expectedPage()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        write_practice_page(buffer, ExamRepository(*db_).questions(), "Quiz", "Answer them.");
        return buffer.data();
    }

private slots:
    void init()
    {
        t_ = std::make_unique<TestPlatform>();
        makeDataFile(t_->folder.path());
        db_ = openBank(t_->folder.path());
        pages_ = t_->folder.filePath("pages");
        QVERIFY(QDir().mkpath(pages_));
    }
    void cleanup()
    {
        db_.reset();
        t_.reset();
    }

    void cancelWritesNothing()
    {
        fillOutBin(*db_, sampleQuiz());
        create_java(t_->platform, *db_, "Quiz", "Answer them.");
        QCOMPARE(t_->saveAs.filters, QStringList{"HTML Files (*.htm)|*.htm"});
        QVERIFY(QDir(pages_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        QVERIFY(t_->prompt.shown.isEmpty());
        QVERIFY(t_->addresses.opened.isEmpty());
    }

    void offersToViewThePage_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("Yes opens it") << MessageAnswer::Yes << true;
        QTest::newRow("No leaves it") << MessageAnswer::No << false;
    }

    void offersToViewThePage()
    {
        QFETCH(MessageAnswer, answer);
        QFETCH(bool, opened);
        fillOutBin(*db_, sampleQuiz());
        const QString path = pagePath("quiz.htm");
        t_->saveAs.choose(path);
        t_->prompt.answer(answer);
        create_java(t_->platform, *db_, "Quiz", "Answer them.");

        QCOMPARE(fileBytes(path), expectedPage());
        QCOMPARE(t_->prompt.shown.size(), 1);
        const ShownMessage& box = t_->prompt.shown[0];
        QCOMPARE(box.text, QStringLiteral("The file quiz.htm has been created.  Would you like to "
                                          "view it in the default web browser?"));
        QCOMPARE(box.caption, QStringLiteral("Examora"));
        QCOMPARE(box.icon, MessageIcon::None);
        QCOMPARE(box.buttons, MessageButtons::YesNo);
        QCOMPARE(t_->addresses.opened,
                 opened ? QStringList{QStringLiteral("file://") + path} : QStringList{});
    }

    void replacesAFileNamedWithoutExtension()
    {
        fillOutBin(*db_, sampleQuiz());
        const QString path = pagePath("quiz");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(20000, 'x'));
        }
        t_->saveAs.choose(path);
        create_java(t_->platform, *db_, "Quiz", "Answer them.");
        QCOMPARE(fileBytes(path), expectedPage());
        QVERIFY(!QFile::exists(path + ".htm"));
        QCOMPARE(t_->prompt.shown.size(), 1);
        QVERIFY(t_->prompt.shown[0].text.startsWith("The file quiz has been created."));
    }

    void emptyExamIsReported()
    {
        const QString path = pagePath("quiz.htm");
        t_->saveAs.choose(path);
        t_->prompt.answer(MessageAnswer::Yes);
        create_java(t_->platform, *db_, "Quiz", "Answer them.");
        QCOMPARE(t_->prompt.shown.size(), 1);
        const ShownMessage& box = t_->prompt.shown[0];
        QCOMPARE(box.text,
                 QStringLiteral("A critical error has occurred\r3021 No current record."));
        QCOMPARE(box.caption, kCriticalCaption);
        QCOMPARE(box.icon, MessageIcon::Critical);
        QCOMPARE(box.buttons, MessageButtons::Ok);
        QVERIFY(QFile::exists(path)); // opened before the exam is read, and left empty
        QCOMPARE(QFileInfo(path).size(), 0);
        QVERIFY(t_->addresses.opened.isEmpty());
    }

    void unwritableFileIsReported_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("report");
        QTest::newRow("folder missing") << "missing/quiz.htm"
                                        << "A critical error has occurred\r76 Path not found";
        QTest::newRow("a folder") << "."
                                  << "A critical error has occurred\r75 Path/File access error";
        QTest::newRow("device full") << "/dev/full"
                                     << "A critical error has occurred\r61 Disk full";
    }

    void unwritableFileIsReported()
    {
        QFETCH(QString, path);
        QFETCH(QString, report);
        fillOutBin(*db_, sampleQuiz());
        t_->saveAs.choose(path.startsWith('/') ? path : pagePath(path));
        t_->prompt.answer(MessageAnswer::Yes);
        create_java(t_->platform, *db_, "Quiz", "Answer them.");
        QCOMPARE(t_->prompt.shown.size(), 1);
        QCOMPARE(t_->prompt.shown[0].text, report);
        QCOMPARE(t_->prompt.shown[0].caption, kCriticalCaption);
        QVERIFY(t_->addresses.opened.isEmpty());
    }

    // The counter is a 16-bit integer: question 32768 cannot be numbered. The report follows
    // and the lines written before stay in the file.
    void failureKeepsWhatWasWritten()
    {
        db_->execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32768) "
            "INSERT INTO OUT_BIN (QUESTION, ANSWER, QUESTION_TYPE) "
            "SELECT 'Question ' || i, 'A', 'MC' FROM n");
        const QString path = pagePath("quiz.htm");
        t_->saveAs.choose(path);
        create_java(t_->platform, *db_, "Quiz", "Answer them.");
        QCOMPARE(t_->prompt.shown.size(), 1);
        QCOMPARE(t_->prompt.shown[0].text,
                 QStringLiteral("A critical error has occurred\r6 Overflow"));
        const QByteArray page = fileBytes(path);
        QVERIFY(page.startsWith("\xEF\xBB\xBF<HTML>\r\n"));
        QVERIFY(page.endsWith("\r\nanswer32767=\"A\"\r\naa32767=\"N\"\r\n"));
        QVERIFY(!page.contains("function scoretest"));
    }
};

QTEST_GUILESS_MAIN(CreateJavaTest)
#include "tst_create_java.moc"
