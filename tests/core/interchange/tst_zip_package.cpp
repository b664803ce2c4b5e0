// The zip archives the QTI export writes as it goes, read back by libzip, and by Info-ZIP's
// unzip and Python's zipfile where they are installed: every entry's name, bytes and CRC, in
// an archive of every kind of entry and in one of more entries than a plain zip can count.
#include "core/interchange/zip_package.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <random>
#include <zip.h>
#include <zlib.h>

using namespace examora;

namespace
{

struct Entry {
    QString name;
    QByteArray bytes;
};

// Writes the entries through the writer into a file of the folder, each in pieces of `piece`.
QString written(const QTemporaryDir& folder, const std::vector<Entry>& entries, qsizetype piece)
{
    const QString path = folder.filePath("out.zip");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    ZipWriter zip(file, folder.path());
    for (const Entry& e : entries) {
        QIODevice& to = zip.startEntry(e.name);
        for (qsizetype at = 0; at < e.bytes.size(); at += piece)
            to.write(e.bytes.mid(at, piece));
    }
    zip.finish();
    return path;
}

// What libzip finds wrong with the archive against the entries; empty when each is there in
// its order with its bytes and its CRC, and nothing more. `sampled`: every n-th entry is read.
QString libzipFaults(const QString& path, const std::vector<Entry>& entries, size_t sampled = 1)
{
    int error = 0;
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return QStringLiteral("libzip cannot open it (%1)").arg(error);
    QString faults;
    if (zip_get_num_entries(archive, 0) != zip_int64_t(entries.size()))
        faults += QStringLiteral("%1 entries; ").arg(zip_get_num_entries(archive, 0));
    for (size_t i = 0; i < entries.size() && faults.isEmpty(); i += sampled) {
        const Entry& e = entries[i];
        zip_stat_t st;
        if (zip_stat_index(archive, i, 0, &st) != 0) {
            faults += QStringLiteral("no entry %1; ").arg(i);
            break;
        }
        const quint32 crc = quint32(
            crc32(0, reinterpret_cast<const Bytef*>(e.bytes.constData()), uInt(e.bytes.size())));
        QByteArray data(qsizetype(st.size) + 1, '\0');
        zip_file_t* f = zip_fopen_index(archive, i, 0);
        const zip_int64_t read = f ? zip_fread(f, data.data(), zip_uint64_t(data.size())) : -1;
        if (f)
            zip_fclose(f);
        data.resize(std::max<qsizetype>(0, qsizetype(read)));
        if (QString::fromUtf8(st.name) != e.name || st.crc != crc || data != e.bytes)
            faults += QStringLiteral("entry %1 (%2) differs; ").arg(i).arg(e.name);
    }
    zip_close(archive);
    return faults;
}

// What Info-ZIP's unzip -t says of the archive; empty when it finds it sound or is missing.
QString unzipFaults(const QString& path)
{
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty())
        return {};
    QProcess run;
    run.start(unzip, {"-tqq", path});
    if (!run.waitForFinished(120000))
        return "unzip did not finish";
    return run.exitCode() == 0 ? QString()
                               : QString::fromLocal8Bit(run.readAllStandardOutput().right(2000));
}

// What Python's zipfile finds: the number of entries and the first whose CRC is wrong.
QString pythonFaults(const QString& path, size_t count)
{
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        return {};
    QProcess run;
    run.start(python, {"-c",
                       "import sys, zipfile\n"
                       "z = zipfile.ZipFile(sys.argv[1])\n"
                       "bad = z.testzip()\n"
                       "print(len(z.infolist()), bad or '')\n",
                       path});
    if (!run.waitForFinished(120000))
        return "python3 did not finish";
    const QString said = QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    return run.exitCode() == 0 && said == QString::number(count)
               ? QString()
               : said + QString::fromUtf8(run.readAllStandardError().right(2000));
}

QByteArray noise(qsizetype size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

} // namespace

class TestZipPackage : public QObject
{
    Q_OBJECT

private slots:
    // Empty, small, incompressible (stored), long (deflated as it comes, its sizes after it)
    // and UTF-8-named entries, written whole and in small pieces.
    void everyKindOfEntry_data()
    {
        QTest::addColumn<qsizetype>("piece");
        QTest::newRow("written whole") << qsizetype(1 << 30);
        QTest::newRow("in pieces of 1000 bytes") << qsizetype(1000);
        QTest::newRow("in pieces of 7 bytes") << qsizetype(7);
    }
    void everyKindOfEntry()
    {
        QFETCH(qsizetype, piece);
        QByteArray text;
        for (int i = 0; i < 200000; ++i)
            text += "<item n=\"" + QByteArray::number(i) + "\"/>\n";
        const std::vector<Entry> entries{
            {"imsmanifest.xml", "<manifest/>\n"},
            {"empty.txt", {}},
            {"items/noise.bin", noise(3000, 1)},
            {"long.xml", text}, // past a megabyte
            {"long noise.bin", noise(1500000, 2)},
            {QString::fromUtf8("items/caf\u00e9 \u4e2d.xml"), "caf\xc3\xa9"},
            {"last.xml", QByteArray(100000, 'x')},
        };
        QTemporaryDir folder;
        const QString path = written(folder, entries, piece);
        QVERIFY(!path.isEmpty());
        QCOMPARE(libzipFaults(path, entries), QString());
        QCOMPARE(unzipFaults(path), QString());
        QCOMPARE(pythonFaults(path, entries.size()), QString());
        // Nothing but the archive is left in its folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.zip"});
    }

    // More than 65,535 entries need ZIP64's end records; every reader counts them all.
    void moreEntriesThanAPlainZipCounts()
    {
        std::vector<Entry> entries;
        for (int i = 1; i <= 70000; ++i)
            entries.push_back(
                {QStringLiteral("items/Q%1.xml").arg(i, 4, 10, QLatin1Char('0')),
                 "<assessmentItem identifier=\"Q" + QByteArray::number(i) + "\"/>\n"});
        QTemporaryDir folder;
        const QString path = written(folder, entries, 1 << 20);
        QVERIFY(!path.isEmpty());
        QCOMPARE(libzipFaults(path, entries, 7), QString());
        QCOMPARE(unzipFaults(path), QString());
        QCOMPARE(pythonFaults(path, entries.size()), QString());
    }
};

QTEST_GUILESS_MAIN(TestZipPackage)
#include "tst_zip_package.moc"
