#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace examora
{

class Database;

// What an import of a results file did: how many rows it stored, and every row it did not
// store with its line and the reason ("line 7: exam ... is not in the bank").
struct ResultsImportReport {
    int rows = 0;   // result rows the file holds
    int stored = 0; // of those, stored now
    QStringList problems;

    // The report as the window and the command show it: the problems, then a summary line.
    QStringList lines() const;
};

// The text of a server exam's results file: UTF-16 with its byte-order mark, as the Active
// Server Page writes it and the PHP page hands it out (UTF-8 with or without a mark is read
// too). Throws 321 for bytes that are neither.
QString resultsFileText(const QByteArray& bytes);

// Stores the rows of a results file (the server exam's App_Data file or the PHP page's
// download: time stamp, exam id, name, number right, number asked, then one answer per
// question in the letters shown) against the recorded exams, all in one transaction. A row of
// an exam the bank does not know, a row whose answers do not fit its exam, and a row stored
// before (the same exam id, name and time stamp) are left out and reported by line. A file
// that cannot be read, or is not a results file throughout, stores nothing and throws (321
// naming the line for a damaged file).
ResultsImportReport importResults(Database& store, const QString& path);
ResultsImportReport importResultsText(Database& store, const QString& text, const QString& origin);

} // namespace examora
