// Writes the PHP server exam pages that the PHP server tests run, through the generator itself:
//   server_page_fixtures <web folder>
// Each page keeps its results apart, under its own name:
// exam.php     the three questions of the engine tests (TF A, MC C, MA ABD), password "secret"
// mail.php     the same, mailing each result to teacher@example.com
// burst.php    the same, for submissions sent all at once
// lock.php     the same, for wrong passwords
// many.php     120 Multiple Choice questions "Question n", each answered by A
// it's.php     one question of each type whose every text holds what could break a PHP page

#include "exam_fixtures.h"
#include "server_exam_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

using namespace examora;
using namespace examora::test;

namespace
{

// Everything that could end a PHP string or block, or a page's markup, in one text.
QString hostile(const QString& what)
{
    return what + QStringLiteral(" ' \\' \\ \" ?> <?php $x {$x} %> </script> ") + QChar(0) +
           QStringLiteral(" \r\nnext line \\");
}

QList<QVariantMap> hostileQuestions()
{
    QList<QVariantMap> rows;
    for (const char* type : {"TF", "MC", "MA"}) {
        QVariantMap row = questionRow(hostile(QStringLiteral("Question")), type, "A");
        for (int i = 0; i < 5; ++i)
            if (QString(type) != "TF" || i < 2)
                row[QStringLiteral("RESPONSE") + QChar(u'A' + i)] =
                    hostile(QStringLiteral("Response ") + QChar(u'A' + i));
        row["EXPLANATION"] = hostile(QStringLiteral("Because"));
        rows << row;
    }
    return rows;
}

bool writePage(const QDir& folder, const QString& name, const QList<QVariantMap>& rows,
               const ServerExamOptions& options)
{
    ServerExamFixture exam;
    for (const QVariantMap& row : rows)
        exam.addToExam(row);
    exam.t.random.values = {0.5};
    const QByteArray page = exam.writePage(options, name);
    if (!page.startsWith("<?php") || !QFile::copy(exam.pagePath(name), folder.filePath(name))) {
        std::fprintf(stderr, "%s: not written\n", qPrintable(name));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: server_page_fixtures <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    ServerExamOptions hostileOptions = fixedOptions(false);
    hostileOptions.title = hostile(QStringLiteral("Title"));
    hostileOptions.instructions = hostile(QStringLiteral("Instructions"));
    const bool ok = writePage(folder, "exam.php", threeQuestions(), fixedOptions(false)) &&
                    writePage(folder, "mail.php", threeQuestions(), fixedOptions(true)) &&
                    writePage(folder, "burst.php", threeQuestions(), fixedOptions(false)) &&
                    writePage(folder, "lock.php", threeQuestions(), fixedOptions(false)) &&
                    writePage(folder, "many.php", numberedQuiz(120), fixedOptions(false)) &&
                    writePage(folder, "it's.php", hostileQuestions(), hostileOptions);
    return ok ? 0 : 1;
}
