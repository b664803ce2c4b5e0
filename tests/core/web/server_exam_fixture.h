#pragma once

// A small bank for the server page tests: a data file whose OUT_BIN holds an exam, the scripted
// services, and one call that writes the page.

#include "bank.h"
#include "scripted_platform.h"
#include "windows/web/create_asp.h"

#include <QByteArray>
#include <QVariantMap>
#include <memory>

namespace examora::test
{

// The three questions of the fixed exam, one of each type:
//   1 TF  "  The sky is "blue".  "        answer A
//   2 MC  4 / 6 / 7 / 9                   answer C (no response E)
//   3 MA  Red / Green / Table / Blue / Chair answer ABD
QList<QVariantMap> threeQuestions();

// The options of the fixed exam: title, instructions, mail to teacher@example.com through
// smtp.example.com, password "secret".
ServerExamOptions fixedOptions(bool mail = true);

struct ServerExamFixture {
    explicit ServerExamFixture(const QString& engineText = QStringLiteral("' engine line 1\r\n%>"));

    void addToExam(const QVariantMap& row);
    void addThreeQuestions();

    // Runs create_asp with the page saved as <folder>/<fileName> and returns the file's bytes
    // (empty when no file was written). Counts the calls of the closing prompt in `prompts`.
    QByteArray writePage(const ServerExamOptions& options,
                         const QString& fileName = QStringLiteral("exam.asp"));
    QString pagePath(const QString& fileName = QStringLiteral("exam.asp")) const;

    TestPlatform t;
    std::unique_ptr<Database> db;
    int prompts = 0;
};

// The lines of a page without its byte-order mark, split at CR LF.
QStringList pageLines(const QByteArray& page);

} // namespace examora::test
