#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace examora
{

// Where a result came from: a scanned answer sheet or a row of a server exam's results file.
enum class ResultSource { Sheet, ServerRow };

// One student's answers to one recorded exam, kept as given: every answer in the letters the
// student saw (the printed order of that version), so that statistics can map them back to the
// bank's questions through the exam's recorded response orders at any later time.
struct ExamResult {
    qint64 id = 0;   // the stored row's key; 0 for a result not stored yet
    QString examId;  // EXAMS.EXAM_ID
    QString version; // "A" to "Z"; a server exam has one version, "A"
    QString student; // the student number read from a sheet; empty for a server row
    QString name;    // the name a student typed on a server page; empty for a sheet
    QString taken;   // when: the server row's time stamp as written, or when the sheet was stored
    ResultSource source = ResultSource::Sheet;
    QString origin;      // the file and page ("class.pdf, page 3") or file and line it came from
    double score = 0;    // as graded when stored: the number of questions answered right
    QStringList answers; // answers[0] is question 1 of the version: its printed letters, "" none

    friend bool operator==(const ExamResult&, const ExamResult&) = default;
};

} // namespace examora
