// The Find window as a teacher uses it: the list follows the typing after a pause, the filters
// narrow it at once, the words found are picked out, and Enter or a double click opens the
// question editor on the question; what the editor and an import change is found at once.
#include "../categories/main_window_fixture.h"
#include "bank.h"
#include "core/search/search_index.h"
#include "modal.h"
#include "scripted_platform.h"
#include "window_driver.h"
#include "windows/find/frmFind.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QtTest>

using namespace examora;
using namespace examora::test;

namespace
{

QVariantMap row(const QString& text, const QString& type, bool marked,
                const QStringList& responses = {}, const QString& explanation = {})
{
    return searchableRow(text, type, marked, responses, explanation);
}

// A bank of two categories and the Find window on it.
struct FindFixture : WindowDriver {
    TestPlatform t;
    std::unique_ptr<Database> db;
    int biology = 0;
    int french = 0;
    std::unique_ptr<FrmFind> w;

    FindFixture()
    {
        makeDataFile(t.folder.path());
        db = openBank(t.folder.path());
        biology = addCategory(*db, QStringLiteral("Biology"));
        french = addCategory(*db, QStringLiteral("Français"));
        addQuestion(*db, biology,
                    row("Where does photosynthesis take place?", "MC", true,
                        {"In the chloroplast", "In the nucleus"}, "Light is caught."));
        addQuestion(*db, biology,
                    row("Which organelle makes the energy of the cell?", "MC", false,
                        {"The mitochondrion", "The ribosome"}, "Think of the Krebs cycle."));
        addQuestion(*db, biology, row("A virus is a cell.", "TF", true));
        addQuestion(*db, french, row("Écrivez un RÉSUMÉ de la cellule.", "MA", false));
        w = std::make_unique<FrmFind>(t.platform, *db);
        showActive(w.get());
    }

    QTableView* list() const { return find<QTableView>("lstFound"); }
    // One column of the list, top to bottom.
    QStringList listed(int column = FoundModel::QuestionColumn) const
    {
        QStringList texts;
        QAbstractItemModel* m = list()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            texts << m->index(r, column).data().toString();
        return texts;
    }
    // The words picked out in a row's text.
    QStringList marked(int r) const
    {
        const QModelIndex cell = list()->model()->index(r, FoundModel::QuestionColumn);
        const QString text = cell.data().toString();
        const QVariantList marks = cell.data(FoundModel::MarksRole).toList();
        QStringList words;
        for (qsizetype i = 0; i + 1 < marks.size(); i += 2)
            words << text.mid(marks[i].toInt(), marks[i + 1].toInt());
        return words;
    }
    void doubleClick(int r) const
    {
        QTableView* view = list();
        const QRect cell = view->visualRect(view->model()->index(r, FoundModel::QuestionColumn));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

const QString kPhoto = QStringLiteral("Where does photosynthesis take place?");
const QString kOrganelle = QStringLiteral("Which organelle makes the energy of the cell?");
const QString kVirus = QStringLiteral("A virus is a cell.");

} // namespace

class TestFindWindow : public QObject
{
    Q_OBJECT

private slots:
    void editMenuGainsFindAfterItsOwnItems()
    {
        MainWindowFixture f(QList<QStringList>{{"Algebra"}});
        auto* edit = f.find<QMenu>("mnuEdit");
        QStringList items;
        for (QAction* a : edit->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, (QStringList{"Cut", "Copy", "Paste", "-", "Find..."}));
        QCOMPARE(f.action("mnuFind")->shortcut(), QKeySequence("Ctrl+F"));
        QString caption;
        whenModal([&](QWidget* w) {
            caption = w->windowTitle();
            QTest::mouseClick(w->findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
        });
        f.trigger("mnuFind");
        QCOMPARE(caption, QString("Find Questions"));
        QVERIFY(f.t.prompt.shown.isEmpty());
    }

    void listFollowsTheTypingAfterAPause()
    {
        FindFixture f;
        QElapsedTimer typed;
        f.type("txtFind", "PHOTO");
        typed.start();
        // Nothing yet while the teacher may still be typing.
        QVERIFY(f.listed().isEmpty());
        QTRY_COMPARE(f.listed(), QStringList{kPhoto});
        QVERIFY(typed.elapsed() >= FrmFind::kTypingPause - 50);
        QCOMPARE(f.listed(FoundModel::CategoryColumn), QStringList{"Biology"});
        QCOMPARE(f.listed(FoundModel::TypeColumn), QStringList{"Multiple Choice"});
        QCOMPARE(f.marked(0), QStringList{"photosynthesis"});
        QCOMPARE(f.text("lblFound"), QString("1 question found."));

        // Accents and letter case ignored, a word found in any of the question's texts.
        f.type("txtFind", "resume cell");
        QTRY_COMPARE(f.listed(), QStringList{"Écrivez un RÉSUMÉ de la cellule."});
        QCOMPARE(f.marked(0), (QStringList{"RÉSUMÉ", "cellule"}));
        f.type("txtFind", "krebs");
        QTRY_COMPARE(f.listed(), QStringList{kOrganelle});
        f.type("txtFind", "zebra");
        QTRY_COMPARE(f.text("lblFound"), QString("No questions found."));
        QVERIFY(f.listed().isEmpty());

        // An empty box shows nothing, and says nothing.
        f.type("txtFind", "cell");
        QTRY_COMPARE(f.listed().size(), 3);
        f.type("txtFind", "");
        QTRY_VERIFY(f.listed().isEmpty());
        QCOMPARE(f.text("lblFound"), QString());
        QVERIFY(!f.enabled("cmdOpen"));
        QVERIFY(f.t.prompt.shown.isEmpty());
    }

    // What the query language of the index would read as operators is plain text: no error,
    // and the words around it are found.
    void operatorCharactersAreText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("quote") << "\"photo" << QStringList{kPhoto};
        QTest::newRow("star") << "photo*" << QStringList{kPhoto};
        QTest::newRow("minus") << "-virus" << QStringList{kVirus};
        QTest::newRow("AND") << "virus AND" << QStringList{};
        QTest::newRow("NEAR") << "NEAR(virus cell)" << QStringList{};
        QTest::newRow("colon") << "question: virus" << QStringList{};
        QTest::newRow("parentheses") << "(virus) (cell" << QStringList{kVirus};
        QTest::newRow("punctuation only") << "\"*-:()" << QStringList{};
    }
    void operatorCharactersAreText()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        FindFixture f;
        f.type("txtFind", typed + "\n"); // Enter runs the search without the pause
        QCOMPARE(f.listed(), found);
        QVERIFY(f.t.prompt.shown.isEmpty());
    }

    void filtersNarrowTheListAtOnce()
    {
        FindFixture f;
        f.type("txtFind", "cell\n");
        QCOMPARE(f.listed(), (QStringList{kOrganelle, kVirus, "Écrivez un RÉSUMÉ de la cellule."}));
        f.pick("cboType", "True/False");
        QCOMPARE(f.listed(), QStringList{kVirus});
        f.pick("cboType", "Any Type");
        f.click("chkMarked");
        QCOMPARE(f.listed(), QStringList{kVirus});
        f.click("chkMarked");
        QCOMPARE(f.find<QComboBox>("cboCategory")->itemText(0),
                 QString("All Available Categories"));
        f.pick("cboCategory", "Français");
        QCOMPARE(f.listed(), QStringList{"Écrivez un RÉSUMÉ de la cellule."});
        f.pick("cboCategory", "Biology");
        QCOMPARE(f.listed(), (QStringList{kOrganelle, kVirus}));
        QVERIFY(f.t.prompt.shown.isEmpty());
    }

    // Enter opens the editor on the question's category with that question shown; leaving it
    // changed is found at once.
    void enterOpensTheEditorOnTheQuestion()
    {
        FindFixture f;
        // Two more questions before the one found, so that it is not the first shown.
        addQuestion(*f.db, f.biology, row("Name a bone.", "MC", false));
        f.type("txtFind", "cell\n");
        QCOMPARE(f.listed(), (QStringList{kOrganelle, kVirus, "Écrivez un RÉSUMÉ de la cellule."}));
        QTest::keyClick(f.list(), Qt::Key_Down);
        QCOMPARE(f.list()->currentIndex().row(), 1);

        QString caption, shown, entry;
        whenModal([&](QWidget* editor) {
            WindowDriver e;
            e.window = editor;
            caption = editor->windowTitle();
            shown = e.box("txtQuestion")->text();
            entry = e.text("lblEntry");
            e.type("txtQuestion", "A virus is no living thing.");
            e.click("cmdOk");
        });
        QTest::keyClick(f.list(), Qt::Key_Return);
        QCOMPARE(caption, QString("Examora Questions - [Biology]"));
        QCOMPARE(shown, kVirus);
        QCOMPARE(entry, QString("Question 3"));
        QCOMPARE(f.t.settings.values.value("Counter"), QString::number(f.biology));

        // No longer a cell: gone from the list, and found by its new words.
        QCOMPARE(f.listed(), (QStringList{kOrganelle, "Écrivez un RÉSUMÉ de la cellule."}));
        QCOMPARE(f.text("lblFound"), QString("2 questions found."));
        f.type("txtFind", "living\n");
        QCOMPARE(f.listed(), QStringList{"A virus is no living thing."});
    }

    // A question deleted in the editor goes from the list; one added there comes into it.
    void editorDeleteAndSaveAreFoundAtOnce()
    {
        FindFixture f;
        f.type("txtFind", "organelle\n");
        QCOMPARE(f.listed(), QStringList{kOrganelle});
        QString shown;
        whenModal([&](QWidget* editor) {
            WindowDriver e;
            e.window = editor;
            shown = e.box("txtQuestion")->text();
            e.click("cmdDelete");
            // A new question of the same category, saved.
            e.click("cmdAdd");
            e.click("optMChoice");
            e.type("txtQuestion", "Which organelle holds the genes?");
            e.type("txtRA", "The nucleus");
            e.type("txtRB", "The membrane");
            e.click("chkRA");
            e.click("cmdSave");
            e.click("cmdOk");
        });
        f.doubleClick(0);
        QCOMPARE(shown, kOrganelle);
        QVERIFY(f.t.prompt.shown.isEmpty());
        QCOMPARE(f.listed(), QStringList{"Which organelle holds the genes?"});
        QCOMPARE(f.listed(FoundModel::CategoryColumn), QStringList{"Biology"});
        QCOMPARE(countOf(*f.db, "SELECT * FROM QUESTIONS WHERE QUESTION LIKE '%energy%'"), 0);
    }

    // The list reads the next page as it scrolls down, and the count follows.
    void longListReadsOnAsItScrolls()
    {
        FindFixture f;
        for (int i = 0; i < 150; ++i)
            addQuestion(*f.db, f.biology, row(QStringLiteral("Osmosis %1").arg(i), "MC", false));
        f.type("txtFind", "osmosis\n");
        QCOMPARE(f.listed().size(), FoundModel::kPage);
        QCOMPARE(f.text("lblFound"), QString("100 or more questions found."));
        for (int i = 0; i < 3 && f.listed().size() < 150; ++i) {
            QTest::keyClick(f.list(), Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(f.listed().size(), 150);
        QCOMPARE(f.listed().back(), QString("Osmosis 149"));
        QTRY_COMPARE(f.text("lblFound"), QString("150 questions found."));
    }

    // An older bank gains the index at its start, with the progress box while a large one is
    // indexed; told to stop there, the bank opens without it and Find builds it when opened.
    void olderBankIsIndexedAtItsStart_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<QList<qint64>>("advanced"); // none: no box
        QTest::newRow("large") << 10000 << QList<qint64>{8192, 10000};
        QTest::newRow("small") << 50 << QList<qint64>{};
    }
    void olderBankIsIndexedAtItsStart()
    {
        QFETCH(int, questions);
        QFETCH(QList<qint64>, advanced);
        TestPlatform t;
        writeOlderBank(t.folder.path(), questions);
        FrmMain w(t.platform);
        w.Form_Load();
        QCOMPARE(w.row_count(), 1);
        QVERIFY(searchIndexInStep(*w.store()));
        QCOMPARE(t.progress.advanced, advanced);
        if (!advanced.isEmpty()) {
            QCOMPARE(t.progress.labels, QStringList{"Indexing the questions for Find..."});
            QCOMPARE(t.progress.steps, QList<qint64>{questions});
        }
        QVERIFY(!t.progress.open);
    }

    void indexingStoppedAtTheStartIsDoneByFind()
    {
        TestPlatform t;
        writeOlderBank(t.folder.path(), 10000);
        t.progress.cancelAt = 8192;
        FrmMain w(t.platform);
        w.Form_Load();
        WindowDriver f;
        f.showActive(&w);
        QCOMPARE(w.row_count(), 1);
        QVERIFY(!searchIndexInStep(*w.store()));
        QVERIFY(t.prompt.shown.isEmpty());

        // Stopped again: no window (one that opened is closed, so that the test goes on).
        bool stopping = true;
        bool opened = false;
        whenModal([&](QWidget* window) {
            if (stopping) {
                opened = true;
                window->close();
            }
        });
        f.trigger("mnuFind");
        stopping = false;
        QVERIFY(!searchIndexInStep(*w.store()));
        QCOMPARE(t.progress.labels.size(), 2);

        t.progress.cancelAt = -1;
        QStringList found;
        whenModal([&](QWidget* window) {
            WindowDriver d;
            d.window = window;
            d.type("txtFind", "westphalia 9999\n");
            auto* view = d.find<QTableView>("lstFound");
            for (int r = 0; r < view->model()->rowCount(); ++r)
                found << view->model()->index(r, FoundModel::QuestionColumn).data().toString();
            d.click("cmdClose");
        });
        f.trigger("mnuFind");
        QTRY_COMPARE(found, QStringList{"Treaty 9999 of Westphalia"});
        QVERIFY(!opened);
        QVERIFY(searchIndexInStep(*w.store()));
        QCOMPARE(t.progress.labels, QStringList(3, "Indexing the questions for Find..."));
        QVERIFY(t.prompt.shown.isEmpty());
    }

    // Questions imported from the main window's File menu are found by the next Find.
    void importIsFoundAtOnce()
    {
        MainWindowFixture f(QList<QStringList>{{"Algebra"}});
        QTemporaryDir files;
        const QString gift = files.filePath("light.gift");
        {
            QFile out(gift);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("$CATEGORY: Optics\n\nLight travels in straight lines. {T}\n");
        }
        f.t.open.choose(gift);
        whenModal([](QWidget* report) { report->close(); });
        f.trigger("mnuImport");
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(countOf(f.store(), "SELECT * FROM QUESTIONS"), 1);

        QStringList found, categories;
        whenModal([&](QWidget* w) {
            WindowDriver d;
            d.window = w;
            d.type("txtFind", "straight\n");
            auto* view = d.find<QTableView>("lstFound");
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                found << view->model()->index(r, FoundModel::QuestionColumn).data().toString();
                categories << view->model()->index(r, FoundModel::CategoryColumn).data().toString();
            }
            d.click("cmdClose");
        });
        f.showActive(f.w.get());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(found, QStringList{"Light travels in straight lines."});
        QCOMPARE(categories, QStringList{"Optics"});
    }
};

QTEST_MAIN(TestFindWindow)
#include "tst_find_window.moc"
