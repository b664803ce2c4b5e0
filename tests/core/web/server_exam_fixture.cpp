/*
 * Builds exams and pages for the server page tests. A fixture makes a data file in its platform's
 * folder and opens it as a bank; questions then go into OUT_BIN, and writePage scripts the save
 * dialog, runs create_asp on that bank and reads the file back. Questions must be added before the
 * page is written, and pageLines then cuts the bytes into lines that tests can address by index.
 */
#include "server_exam_fixture.h"

#include <QDir>
#include <QFile>

namespace examora::test
{

QList<QVariantMap> threeQuestions()
{
    QVariantMap tf = questionRow(QStringLiteral("  The sky is \"blue\".  "), "TF", "A");
    tf["EXPLANATION"] = QString();

    QVariantMap mc = questionRow(QStringLiteral("Which number is prime?"), "MC", "C");
    // The empty last entry leaves response E blank, so only A to D hold a choice.
    const char* numbers[] = {"4", "6", "7", "9", ""};
    for (int i = 0; i < 5; ++i)
        mc[QStringLiteral("RESPONSE") + QChar(u'A' + i)] = QString::fromLatin1(numbers[i]);
    mc["EXPLANATION"] = QStringLiteral("7 has no divisors but 1 and itself.");

    QVariantMap ma = questionRow(QStringLiteral("Which are colours?"), "MA", "ABD");
    const char* things[] = {"Red", "Green", "Table", "Blue", "Chair"};
    for (int i = 0; i < 5; ++i)
        ma[QStringLiteral("RESPONSE") + QChar(u'A' + i)] = QString::fromLatin1(things[i]);
    ma["EXPLANATION"] = QStringLiteral("Tables and chairs are furniture.");
    return {tf, mc, ma};
}

ServerExamOptions fixedOptions(bool mail)
{
    ServerExamOptions o;
    o.title = QStringLiteral("Science Quiz");
    o.instructions = QStringLiteral("Answer every question.");
    o.password = QStringLiteral("secret");
    o.mailResults = mail;
    if (mail) {
        o.email = QStringLiteral("teacher@example.com");
        o.server = QStringLiteral("smtp.example.com");
    }
    return o;
}

ServerExamFixture::ServerExamFixture(const QString& engineText)
{
    makeDataFile(t.folder.path(), engineText);
    db = openBank(t.folder.path());
}

void ServerExamFixture::addToExam(const QVariantMap& row)
{
    addQuestion(*db, 1, row, QStringLiteral("OUT_BIN"));
}

void ServerExamFixture::addThreeQuestions()
{
    for (const QVariantMap& row : threeQuestions())
        addToExam(row);
}

QString ServerExamFixture::pagePath(const QString& fileName) const
{
    return QDir(t.folder.path()).filePath(fileName);
}

QByteArray ServerExamFixture::writePage(const ServerExamOptions& options, const QString& fileName)
{
    t.saveAs.choose(pagePath(fileName));
    create_asp(t.platform, *db, options, [this] { ++prompts; });
    QFile f(pagePath(fileName));
    // Reads whatever stands at the path after the run, so an old page that create_asp left in
    // place comes back as well.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList pageLines(const QByteArray& page)
{
    QByteArray bytes = page;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Splitting only at CR LF keeps a lone LF inside its line; a page that ends in CR LF yields a
    // last, empty line.
    return QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
}

} // namespace examora::test
