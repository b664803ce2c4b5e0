// The pieces of a file are read on Qt's threads and handed over in order, a few at a time: the
// order, the first fault, and how far ahead the reading goes.
#include "core/error.h"
#include "core/interchange/piece_reader.h"

#include <QtTest>
#include <atomic>
#include <thread>

using namespace examora;

namespace
{

// Pieces that name their number, read at uneven speeds; some may fail. Every read is checked
// against how many pieces the caller has taken so far.
class CountingFile : public PiecedFile
{
public:
    CountingFile(size_t pieces, std::vector<size_t> failing = {})
        : pieces_(pieces), failing_(std::move(failing))
    {
    }
    size_t pieceCount() const override { return pieces_; }
    size_t questionCount() const override { return pieces_; }
    FilePiece read(size_t piece) override
    {
        ++reads;
        furthest = std::max<size_t>(furthest, piece - std::min(piece, taken.load()));
        std::this_thread::sleep_for(std::chrono::microseconds((piece * 7919) % 500));
        if (std::find(failing_.begin(), failing_.end(), piece) != failing_.end())
            throw Error(ErrorNumber::InvalidFileFormat, QStringLiteral("piece %1").arg(piece));
        FilePiece out;
        QuizItem item;
        item.category = QString::number(piece);
        out.items.push_back(item);
        return out;
    }

    std::atomic<size_t> taken{0}; // set by the caller after each piece it takes
    std::atomic<size_t> reads{0};
    std::atomic<size_t> furthest{0}; // the most a piece read was ahead of the pieces taken

private:
    size_t pieces_;
    std::vector<size_t> failing_;
};

} // namespace

class TestPieceReader : public QObject
{
    Q_OBJECT

private slots:
    void piecesComeInOrder_data()
    {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("ahead");
        QTest::newRow("none") << 0 << 8;
        QTest::newRow("one") << 1 << 8;
        QTest::newRow("many") << 200 << 8;
        QTest::newRow("one at a time") << 20 << 1;
    }
    void piecesComeInOrder()
    {
        QFETCH(int, pieces);
        QFETCH(int, ahead);
        CountingFile file{size_t(pieces)};
        QStringList seen;
        {
            PieceReader reader(file, size_t(ahead));
            while (!reader.atEnd()) {
                seen << reader.next().items.at(0).category;
                ++file.taken;
            }
        }
        QStringList expected;
        for (int i = 0; i < pieces; ++i)
            expected << QString::number(i);
        QCOMPARE(seen, expected);
        QCOMPARE(file.reads.load(), size_t(pieces));
        // A piece is read at most `ahead` pieces beyond those taken.
        QVERIFY2(file.furthest.load() <= size_t(ahead),
                 qPrintable(QString::number(file.furthest.load())));
    }

    // A slow caller holds the reading back: no more than `ahead` pieces wait for it.
    void aSlowCallerHoldsTheReadingBack()
    {
        CountingFile file(400);
        PieceReader reader(file, 4);
        for (int i = 0; i < 5; ++i) {
            reader.next();
            ++file.taken;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        QVERIFY2(file.reads.load() <= 5 + 4, qPrintable(QString::number(file.reads.load())));
        QVERIFY(file.furthest.load() <= 4);
    }

    // The pieces before the first fault come first, then the fault of that piece; a later
    // fault is never reached.
    void firstFaultAfterThePiecesBeforeIt()
    {
        CountingFile file(100, {37, 12, 60});
        QStringList seen;
        QString fault;
        {
            PieceReader reader(file);
            try {
                while (!reader.atEnd()) {
                    seen << reader.next().items.at(0).category;
                    ++file.taken;
                }
            } catch (const Error& e) {
                fault = e.description();
            }
        }
        QCOMPARE(fault, QString("piece 12"));
        QCOMPARE(seen.size(), 12);
        QCOMPARE(seen.last(), QString("11"));
        QVERIFY(file.reads.load() < 100);
    }

    // A reader left early waits for the pieces being read and starts no more.
    void leftEarly()
    {
        CountingFile file(1000);
        {
            PieceReader reader(file, 8);
            reader.next();
            ++file.taken;
        }
        const size_t reads = file.reads.load();
        QVERIFY2(reads <= 1 + 8, qPrintable(QString::number(reads)));
        QTest::qWait(20);
        QCOMPARE(file.reads.load(), reads);
    }
};

QTEST_GUILESS_MAIN(TestPieceReader)
#include "tst_piece_reader.moc"
