#pragma once

// What the fuzz targets share: a reader's result as one text, so that two ways of reading the
// same file can be compared, and a stop that libFuzzer reports as a crash.

#include "core/error.h"
#include "core/interchange/read_file.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace examora::fuzz
{

[[noreturn]] inline void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, qPrintable(detail));
    std::abort();
}

inline QString describe(const Question& q)
{
    QStringList parts{orEmpty(q.question),
                      orEmpty(q.answer),
                      orEmpty(q.explanation),
                      orEmpty(q.type),
                      QString::number(q.categoryKey),
                      q.include ? "1" : "0"};
    for (const Text& r : q.responses)
        parts << (r ? *r : QStringLiteral("<none>"));
    for (int c : q.checks)
        parts << QString::number(c);
    parts << QString::number(q.trueFalse) << QString::number(q.multipleChoice)
          << QString::number(q.multipleAnswer);
    return parts.join(QLatin1Char('|'));
}

// Every piece of the file in order, as the import takes them: the first fault ends it and is
// all there is (the import stores nothing of a file with a fault), named as the file names it.
inline QString readAll(PiecedFile& file)
{
    QString out = QStringLiteral("%1 questions\n").arg(file.questionCount());
    for (size_t p = 0; p < file.pieceCount(); ++p) {
        FilePiece piece;
        try {
            piece = file.read(p);
        } catch (const Error& e) {
            return QStringLiteral("fault: ") + errorText(file.faultOf(e));
        }
        for (const ReportLine& line : piece.others)
            out += QStringLiteral("other %1 %2 %3\n")
                       .arg(line.place, line.subject, line.notes.join(QLatin1Char(';')));
        for (const QuizItem& item : piece.items) {
            const ReadQuestion& r = item.question;
            out += item.switchesCategory
                       ? QStringLiteral("category %1\n").arg(item.category)
                       : QStringLiteral("%1 %2 [%3] %4 %5\n")
                             .arg(r.place, r.name, r.category, r.notes.join(QLatin1Char(';')),
                                  r.question ? describe(*r.question) : QStringLiteral("skipped"));
        }
    }
    return out;
}

// Reads the file with `read`, which may throw only the program's errors.
template <typename Read> QString readOrFault(Read&& read)
{
    try {
        return readAll(*read());
    } catch (const Error& e) {
        return QStringLiteral("fault: ") + errorText(e);
    }
}

} // namespace examora::fuzz
