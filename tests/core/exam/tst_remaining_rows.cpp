// Taking the k-th remaining position must match removing it from a plain list.
#include "core/exam/remaining_rows.h"

#include <QTest>
#include <random>
#include <vector>

using namespace examora;

// Keeps a plain vector of positions 0 to count - 1 beside a RemainingRows of the same size and
// takes from both until the vector is empty. Each take must return the vector's k-th value, with k
// counted from 1. Both sides must shrink alike, so a wrong removal shows in a later take or count.
class TestRemainingRows : public QObject
{
    Q_OBJECT
private slots:
    void matchesAPlainList_data()
    {
        QTest::addColumn<int>("count");
        for (int n : {1, 2, 3, 7, 8, 9, 16, 1000, 1025})
            QTest::addRow("%d rows", n) << n;
    }

    void matchesAPlainList()
    {
        QFETCH(int, count);
        std::vector<std::size_t> plain(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < plain.size(); ++i)
            plain[i] = i;
        RemainingRows rows{static_cast<std::size_t>(count)};
        std::mt19937 pick{static_cast<std::uint32_t>(count)};
        while (!plain.empty()) {
            // With 7 rows left k is 7, with 6 it is 1, with 5 it is drawn.
            QCOMPARE(rows.count(), plain.size());
            // First, last, and anything between.
            const std::size_t k = plain.size() % 3 == 0   ? 1
                                  : plain.size() % 3 == 1 ? plain.size()
                                                          : 1 + pick() % plain.size();
            QCOMPARE(rows.take(k), plain[k - 1]);
            plain.erase(plain.begin() + std::ptrdiff_t(k - 1));
        }
        QCOMPARE(rows.count(), std::size_t(0));
    }
};

QTEST_GUILESS_MAIN(TestRemainingRows)
#include "tst_remaining_rows.moc"
