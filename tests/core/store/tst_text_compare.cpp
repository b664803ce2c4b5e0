// Text equality and DISTINCT in statements ignore letter case beyond ASCII too.
#include "bank.h"
#include "core/store/database.h"
#include "rows.h"

#include <QTemporaryDir>
#include <QTest>

using namespace examora;
using namespace examora::test;

// Each data row and each test makes a bank of its own, so the counts see just the categories added
// there, and a name left by an earlier row can't add to them.
class TestTextCompare : public QObject
{
    Q_OBJECT
private slots:
    void equalityIgnoresCase_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("found");
        QTest::newRow("ASCII") << "Algebra"
                               << "ALGEBRA" << 1;
        QTest::newRow("umlauts") << QString::fromUtf8("Ärztliche Übungen")
                                 << QString::fromUtf8("äRZTLICHE üBUNGEN") << 1;
        QTest::newRow("Greek") << QString::fromUtf8("Φυσική") << QString::fromUtf8("ΦΥΣΙΚΉ") << 1;
        // The folding covers case and not accents: Ü and ü are equal, Ü and U are not, so nothing
        // is found.
        QTest::newRow("other letters")
            << QString::fromUtf8("Übung") << QString::fromUtf8("Ubung") << 0;
    }

    void equalityIgnoresCase()
    {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        QFETCH(int, found);
        QTemporaryDir dir;
        makeDataFile(dir.path());
        auto db = openBank(dir.path());
        addCategory(*db, stored);
        // One category is stored, so the count is 1 when the bound text equals it under folding
        // and 0 when it doesn't.
        auto bound = query(*db, "SELECT CATEGORY FROM CATEGORIES WHERE CATEGORY = ?", {asked});
        QCOMPARE(bound->recordCount(), found);
    }

    void distinctFoldsNonAsciiCase()
    {
        QTemporaryDir dir;
        makeDataFile(dir.path());
        auto db = openBank(dir.path());
        // Two rows whose names differ in the case of every letter, the Ü included; folding limited
        // to ASCII would leave two distinct names.
        addCategory(*db, QString::fromUtf8("Übung"));
        addCategory(*db, QString::fromUtf8("üBUNG"));
        QCOMPARE(countOf(*db, "SELECT DISTINCT CATEGORY FROM CATEGORIES"), 1);
    }
};

QTEST_GUILESS_MAIN(TestTextCompare)
#include "tst_text_compare.moc"
