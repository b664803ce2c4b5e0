#pragma once

// A paper exam's test or key as pdftotext gives it back, version by version.

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace examora::test
{

struct PrintedQuestion {
    QString token;                  // "Q007"
    QMap<QChar, QString> responses; // printed letter -> response text
    QString correct;                // "B, D" from a key's "Correct Answer:" line
};

struct PrintedVersion {
    QChar letter;
    std::vector<PrintedQuestion> questions;
    int pages = 0;
    QStringList pageCaptions; // "page 1 of 2" ...
};

// Reads the versions of a test or key PDF from the running heads ("Version B") of its pages.
// The marking grid's pages (headed "Answer Key") are left out.
// With `first` and `last` (from 1), only those pages are read.
std::vector<PrintedVersion> readPrintedVersions(const QString& pdf, int first = 0, int last = 0);

} // namespace examora::test
