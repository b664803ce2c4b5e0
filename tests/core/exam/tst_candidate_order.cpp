// The rows found at a few positions of the candidates' order must be those a full sort puts
// there, whatever the times (none, equal, prefixes of one another) and the order read.
#include "core/exam/candidate_order.h"

#include <QTest>
#include <random>
#include <vector>

using namespace examora;

class TestCandidateOrder : public QObject
{
    Q_OBJECT
private slots:
    void fullOrder()
    {
        CandidateOrder rows;
        rows.add(5, QByteArrayView("2024-01-02"));
        rows.add(2, std::nullopt);
        rows.add(9, QByteArrayView("2024-01-01"));
        rows.add(3, QByteArrayView("2024-01-02"));
        rows.add(7, QByteArrayView(""));
        rows.add(1, QByteArrayView("2024-01-0"));
        rows.add(4, std::nullopt);
        // None first, then the times as bytes (a prefix before what it starts), then row id.
        QCOMPARE(rows.all(), (std::vector<qint64>{2, 4, 7, 1, 9, 3, 5}));
    }

    void positionsMatchTheFullOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("positions");
        QTest::newRow("one of one") << 1 << 1;
        QTest::newRow("one of many") << 5000 << 1;
        QTest::newRow("a hundred of many") << 20000 << 100;
        QTest::newRow("most of them") << 3000 << 2900;
        QTest::newRow("all of them") << 777 << 777;
    }

    void positionsMatchTheFullOrder()
    {
        QFETCH(int, count);
        QFETCH(int, positions);
        std::mt19937 random{std::uint32_t(count * 31 + positions)};
        const QByteArrayList times{"2023-05-01 10:00:00", "2023-05-01 10:00:01", "2023-05-01 10:00",
                                   "2022-12-31 23:59:59", ""};
        CandidateOrder rows;
        // Ids read out of order, with many equal times so that the row id decides.
        std::vector<qint64> ids(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            ids[size_t(i)] = i + 1;
        std::shuffle(ids.begin(), ids.end(), random);
        for (const qint64 id : ids) {
            const auto pick = random() % (times.size() + 1);
            if (pick == std::size_t(times.size()))
                rows.add(id, std::nullopt);
            else
                rows.add(id, QByteArrayView(times[qsizetype(pick)]));
        }
        const std::vector<qint64> sorted = rows.all();
        std::vector<std::size_t> wanted(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < wanted.size(); ++i)
            wanted[i] = i;
        std::shuffle(wanted.begin(), wanted.end(), random);
        wanted.resize(size_t(positions));
        const std::vector<qint64> found = rows.at(wanted);
        QCOMPARE(found.size(), wanted.size());
        for (std::size_t i = 0; i < wanted.size(); ++i)
            QCOMPARE(found[i], sorted[wanted[i]]);
        QCOMPARE(rows.all(), sorted); // finding them leaves the rows as they were
    }
};

QTEST_APPLESS_MAIN(TestCandidateOrder)
#include "tst_candidate_order.moc"
