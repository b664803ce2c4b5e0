// The two record windows while another program holds the data file: the command that needs the
// file shows one critical box, nothing typed is lost, no row is written into another, and once
// the file is free the same command stores the text. The store waits a moment only for the
// lock, so that each case takes a fraction of a second.

#include "editor_fixture.h"
#include "exclusive_lock.h"
#include "main_window_fixture.h"
#include "rows.h"

#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

constexpr int kShortWait = 50; // ms

// One of the two windows on a bank of its own, as the rows below need it.
struct HeldWindow {
    std::unique_ptr<MainWindowFixture> main;
    std::unique_ptr<EditorFixture> editor;

    explicit HeldWindow(const QString& which)
    {
        if (which == "main") {
            main = std::make_unique<MainWindowFixture>(
                QList<QStringList>{{"Algebra", "Title A", "Ann", "MATH1"},
                                   {"Biology", "Title B", "Bob", "BIO2"},
                                   {"Chemistry", "Title C", "Cy", "CHEM3"}});
            main->store().setBusyTimeout(kShortWait);
        } else {
            editor = std::make_unique<EditorFixture>();
            editor->db->setBusyTimeout(kShortWait);
            editor->addNumbered(3);
            editor->open();
        }
    }
    WindowDriver& driver() { return main ? static_cast<WindowDriver&>(*main) : *editor; }
    TestPlatform& services() { return main ? main->t : editor->tp; }
    Database& store() { return main ? main->store() : *editor->db; }
    QWidget* window() { return driver().window; }
    QString table() const { return main ? "CATEGORIES" : "QUESTIONS"; }
    // Every stored row, each as one line, in the order of the rows.
    QString rows()
    {
        Rows all(store(), "SELECT * FROM " + table() + " ORDER BY rowid");
        QString out;
        const int columns = int(all.columnNames().size());
        for (int r = 0; r < all.recordCount(); ++r, all.moveNext())
            for (int c = 0; c < columns; ++c)
                out += all.value(c).toString() + (c + 1 < columns ? "|" : "\n");
        return out;
    }

    // "cmdX" clicks a control, "txtX=text" types into a box, "close" closes the window; true
    // when the window is still open afterwards.
    bool perform(const QStringList& steps)
    {
        for (const QString& step : steps) {
            const QByteArray name = step.section('=', 0, 0).toLatin1();
            if (step == "close")
                return !window()->close();
            if (step.contains('='))
                driver().type(name.constData(), step.section('=', 1));
            else
                driver().click(name.constData());
        }
        return true;
    }
};

QStringList lastOf(const QStringList& values, qsizetype n)
{
    return values.mid(values.size() - n);
}

} // namespace

class TestHeldFile : public QObject
{
    Q_OBJECT

private slots:
    void commandWaitsForTheFile_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("before");  // steps before the file is held
        QTest::addColumn<QString>("command");     // the step while it is held, then again
        QTest::addColumn<QString>("label");       // lblEntry while held
        QTest::addColumn<QStringList>("visible"); // controls shown while held
        QTest::addColumn<QString>("column");      // what the command stores once the file is free
        QTest::addColumn<QStringList>("stored");  // that column's last rows, in the window's order
        QTest::addColumn<QString>("labelAfter");

        QTest::newRow("main: next")
            << "main" << QStringList{"txtTitle=Typed under the lock"} << "cmdNext"
            << "Category 1" << QStringList{} << "TITLE"
            << QStringList{"Typed under the lock", "Title B", "Title C"} << "Category 2";
        QTest::newRow("main: save a new category")
            << "main" << QStringList{"cmdAdd", "txtCategory=Physics", "txtTitle=Title P"}
            << "cmdSave"
            << "" << QStringList{"cmdSave", "cmdCancel"} << "CATEGORY"
            << QStringList{"Algebra", "Biology", "Chemistry", "Physics"} << "Category 4";
        QTest::newRow("main: close") << "main" << QStringList{"txtTitle=Kept later"} << "close"
                                     << "Category 1" << QStringList{} << "TITLE"
                                     << QStringList{"Kept later", "Title B", "Title C"} << "";
        QTest::newRow("main: exit") << "main" << QStringList{"txtAuthor=Anna"} << "cmdExit"
                                    << "Category 1" << QStringList{} << "AUTHOR"
                                    << QStringList{"Anna", "Bob", "Cy"} << "Category 1";
        QTest::newRow("editor: next")
            << "editor" << QStringList{"txtRB=Typed under the lock"} << "cmdNext"
            << "Question 1" << QStringList{} << "RESPONSEB"
            << QStringList{"Response B", "Response B", "Typed under the lock"} << "Question 2";
        QTest::newRow("editor: add writes back first")
            << "editor" << QStringList{"txtExplanation=Why, under the lock"} << "cmdAdd"
            << "Question 1" << QStringList{} << "EXPLANATION" << QStringList{"Why, under the lock"}
            << "";
        QTest::newRow("editor: save a new question")
            << "editor" << QStringList{"cmdAdd",    "txtQuestion=New question",
                                       "txtRA=Yes", "txtRB=No",
                                       "chkRA",     "optMChoice"}
            << "cmdSave"
            << "" << QStringList{"cmdSave", "cmdCancel"} << "QUESTION"
            << QStringList{"Q2", "Q3", "New question", "Q1"} << "Question 4";
    }
    // `stored` is the end of the column: the rows the command wrote last.
    void commandWaitsForTheFile()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, before);
        QFETCH(QString, command);
        QFETCH(QString, label);
        QFETCH(QStringList, visible);
        QFETCH(QString, column);
        QFETCH(QStringList, stored);
        QFETCH(QString, labelAfter);
        HeldWindow w(window);
        w.perform(before);
        const QString rowsBefore = w.rows();
        // What the boxes held before the command, to be found there again.
        QHash<QString, QString> typed;
        for (const QString& step : before)
            if (step.contains('='))
                typed.insert(step.section('=', 0, 0), step.section('=', 1));

        {
            ExclusiveLock other(w.store().path());
            QVERIFY(w.perform({command}));
            const QList<ShownMessage>& shown = w.services().prompt.shown;
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].caption, QString("Examora"));
            QCOMPARE(shown[0].icon, MessageIcon::Critical);
            QVERIFY2(shown[0].text.startsWith("3260 "), qPrintable(shown[0].text));
            QVERIFY(w.window()->isVisible());
            QCOMPARE(w.driver().text("lblEntry"), label);
            for (auto it = typed.cbegin(); it != typed.cend(); ++it)
                QCOMPARE(w.driver().box(it.key().toLatin1().constData())->text(), it.value());
            for (const QString& name : visible)
                QVERIFY2(w.driver().visible(name.toLatin1().constData()), qPrintable(name));
        }
        QCOMPARE(w.rows(), rowsBefore);

        // The same command once the file is free stores what was typed.
        const bool open = w.perform({command});
        QCOMPARE(w.services().prompt.shown.size(), 1);
        const QString order = window == "main" ? "SELECT * FROM CATEGORIES ORDER BY KEY"
                                               : "SELECT * FROM QUESTIONS ORDER BY MODIFIED, rowid";
        if (command == "close") {
            QVERIFY(!open);
            QCOMPARE(lastOf(columnOf(*openBank(w.services().folder.path()), order, column),
                            stored.size()),
                     stored);
            return;
        }
        QCOMPARE(lastOf(columnOf(w.store(), order, column), stored.size()), stored);
        if (!labelAfter.isEmpty())
            QCOMPARE(w.driver().text("lblEntry"), labelAfter);
    }
};

QTEST_MAIN(TestHeldFile)
#include "tst_held_file.moc"
