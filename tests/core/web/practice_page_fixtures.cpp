// Writes the practice quiz pages that the browser tests load, through the generator itself:
//   practice_page_fixtures <folder>
// quiz.htm     four questions: True/False, Multiple Choice, Multiple Answer, Multiple Choice
// long.htm     120 Multiple Choice questions, each answered by A
// unicode.htm  one True/False question with é, ß, Ω and 中 in every text
// none.htm     one Multiple Answer question of which no response is correct
// and the same exams as pages for phones and screen readers, named modern_quiz.htm and so on,
// quiz.htm with a fifth question of a type the bank does not know, graded as Multiple Choice

#include "exam_fixtures.h"
#include "scripted_platform.h"
#include "windows/web/create_java.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

using namespace examora;
using namespace examora::test;

namespace
{

QList<QVariantMap> browserQuiz()
{
    QVariantMap tf = questionRow("The sun is a star.", "TF", "A");
    QVariantMap colour = questionRow("Which is a primary colour of light?", "MC", "B");
    colour["RESPONSEA"] = "Yellow";
    colour["RESPONSEB"] = "Red";
    colour["RESPONSEC"] = "Purple";
    colour["RESPONSED"] = "";
    colour["RESPONSEE"] = "";
    QVariantMap mammals = questionRow("Which are mammals?", "MA", "AC");
    mammals["RESPONSEA"] = "Whale";
    mammals["RESPONSEB"] = "Shark";
    mammals["RESPONSEC"] = "Bat";
    mammals["RESPONSED"] = "Trout";
    mammals["RESPONSEE"] = "";
    QVariantMap sum = questionRow("2 + 2 = ?", "MC", "B");
    sum["RESPONSEA"] = "3";
    sum["RESPONSEB"] = "4";
    sum["RESPONSEC"] = "5";
    sum["RESPONSED"] = "22";
    sum["RESPONSEE"] = "";
    return {tf, colour, mammals, sum};
}

QList<QVariantMap> unicodeQuiz()
{
    QVariantMap tf = questionRow("Crème brûlée, Straße, Ω and 中文: is é a letter?", "TF", "A");
    tf["RESPONSEA"] = "Oui, é";
    tf["RESPONSEB"] = "Nein, ß";
    tf["EXPLANATION"] = "é ß Ω 中 are all letters.";
    return {tf};
}

QList<QVariantMap> nothingCorrectQuiz()
{
    QVariantMap primes = questionRow("Which of these are prime numbers?", "MA", "");
    primes["RESPONSEA"] = "4";
    primes["RESPONSEB"] = "6";
    primes["RESPONSEC"] = "8";
    primes["RESPONSED"] = "9";
    primes["RESPONSEE"] = "10";
    primes["EXPLANATION"] = "Each of them has a divisor other than 1 and itself.";
    return {primes};
}

// The fifth question of the modern quiz: a type none of TF, MC and MA, with its answer in
// lower case.
QVariantMap otherTypeQuestion()
{
    QVariantMap odd = questionRow("Which planet is largest?", "XX", "c");
    odd["RESPONSEA"] = "Mars";
    odd["RESPONSEB"] = "Venus";
    odd["RESPONSEC"] = "Jupiter";
    odd["RESPONSED"] = "";
    odd["RESPONSEE"] = "";
    odd["EXPLANATION"] = "Jupiter is the largest planet of the solar system.";
    return odd;
}

bool writePage(const QString& path, const QList<QVariantMap>& rows, const QString& title,
               int fileType = 0)
{
    TestPlatform t;
    makeDataFile(t.folder.path());
    auto db = openBank(t.folder.path());
    fillOutBin(*db, rows);
    t.saveAs.choose(path, fileType);
    create_java(t.platform, *db, title, QStringLiteral("Answer every question."));
    const bool offered = t.prompt.shown.size() == 1 &&
                         t.prompt.shown[0].text.startsWith(QStringLiteral("The file "));
    if (!offered)
        std::fprintf(stderr, "%s: %s\n", qPrintable(path),
                     t.prompt.shown.isEmpty() ? "no prompt" : qPrintable(t.prompt.shown[0].text));
    return offered;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: practice_page_fixtures <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool ok =
        writePage(folder.filePath("quiz.htm"), browserQuiz(), "Browser Quiz") &&
        writePage(folder.filePath("long.htm"), numberedQuiz(120), "Long Quiz") &&
        writePage(folder.filePath("unicode.htm"), unicodeQuiz(), "Prüfung Ω 中") &&
        writePage(folder.filePath("none.htm"), nothingCorrectQuiz(), "No Primes") &&
        writePage(folder.filePath("modern_quiz.htm"), browserQuiz() << otherTypeQuestion(),
                  "Browser Quiz", kModernPracticePage) &&
        writePage(folder.filePath("modern_long.htm"), numberedQuiz(120), "Long Quiz",
                  kModernPracticePage) &&
        writePage(folder.filePath("modern_unicode.htm"), unicodeQuiz(), "Prüfung Ω 中",
                  kModernPracticePage) &&
        writePage(folder.filePath("modern_none.htm"), nothingCorrectQuiz(), "No Primes",
                  kModernPracticePage);
    return ok ? 0 : 1;
}
