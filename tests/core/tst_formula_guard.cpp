// The guard of fields that a spreadsheet would run as formulas, for the CSV files the program
// writes to be opened in one.
#include "core/formula_guard.h"

#include <QtTest>

using namespace examora;

// The rule the rows spell out: a field gets one apostrophe in front when it starts with =, +, -,
// @, a tab or a carriage return, or when such a character follows apostrophes at its start.
// Anything else is written as it is.
class TestFormulaGuard : public QObject
{
    Q_OBJECT
private slots:
    void marksWhatASpreadsheetWouldRun_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        QTest::newRow("equals") << "=1+2"
                                << "'=1+2";
        QTest::newRow("hyperlink") << "=HYPERLINK(\"http://x.example\")"
                                   << "'=HYPERLINK(\"http://x.example\")";
        QTest::newRow("plus") << "+1"
                              << "'+1";
        QTest::newRow("minus") << "-2 Bob"
                               << "'-2 Bob";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        QTest::newRow("tab") << "\t=1"
                             << "'\t=1";
        QTest::newRow("tab and text") << "\tAnn"
                                      << "'\tAnn";
        QTest::newRow("carriage return") << "\r=1"
                                         << "'\r=1";
        QTest::newRow("carriage return and line feed") << "\r\nAnn"
                                                       << "'\r\nAnn";
        // A field that already looks guarded needs one more apostrophe. Written unchanged, '=1
        // would be read back as =1 and the typed apostrophe lost; written as ''=1 it comes back
        // whole.
        QTest::newRow("apostrophe before a formula") << "'=1"
                                                     << "''=1";
        QTest::newRow("apostrophes before a tab") << "''\t"
                                                  << "'''\t";
        // With ordinary text or nothing after the apostrophes, no mark is added, and reading back
        // must not take one off either.
        QTest::newRow("apostrophe before text") << "'Ann"
                                                << "'Ann";
        QTest::newRow("apostrophes alone") << "''"
                                           << "''";
        // A line feed at the start isn't marked, though a carriage return is.
        QTest::newRow("line feed") << "\nAnn"
                                   << "\nAnn";
        // Only the start of the field counts: a blank before the sign, or a sign or tab further
        // on, leaves the field alone.
        QTest::newRow("blank first") << " =1"
                                     << " =1";
        QTest::newRow("later tab") << "Ann\t"
                                   << "Ann\t";
        QTest::newRow("later equals") << "Ann = Lee"
                                      << "Ann = Lee";
        QTest::newRow("number") << "42"
                                << "42";
        QTest::newRow("empty") << ""
                               << "";
    }
    void marksWhatASpreadsheetWouldRun()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        // Guarding and reading back are checked on the same row, so the unmarked rows also show
        // that unguardFormula leaves such fields alone.
        QCOMPARE(guardFormula(field), written);
        // One apostrophe off gives back the text whenever one was added.
        if (written != field)
            QCOMPARE(written.mid(1), field);
        // And reading a guarded field back gives the text as typed.
        QCOMPARE(unguardFormula(written), field);
    }
};

QTEST_GUILESS_MAIN(TestFormulaGuard)
#include "tst_formula_guard.moc"
