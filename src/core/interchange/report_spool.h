#pragma once

#include "core/interchange/interchange_report.h"

#include <QTemporaryFile>
#include <cstdio>

class QIODevice;

namespace examora
{

// The lines of an import's or export's report kept in a temporary file while the work runs and
// shown or written out once it is done: a file of any length reports without its lines lying in
// memory, and a run that fails part way shows its error alone, as a run that kept its report
// would. The file holds the lines as UTF-8, as a saved report does.
class ReportSpool
{
public:
    explicit ReportSpool(bool importing);

    // Where the work hands its lines; none when no temporary file could be made (the report
    // then keeps them itself).
    ReportSink sink();

    // How many lines of text the spooled lines make (a line with notes makes several).
    qint64 lineCount() const;
    // The first maxLines lines of text, each with its line break; cut tells whether more follow.
    QString head(qint64 maxLines, bool& cut);
    // Every spooled line, as the bytes of a saved report; false when `to` refused them.
    bool copyTo(QIODevice& to);
    // Prints the lines kept here and the report's own, then its summary.
    void print(FILE* to, const InterchangeReport& report);

private:
    bool rewind();
    // What stands after the lines when some could not be kept.
    QString lostNote() const;

    InterchangeReport format_; // shows the lines as the report does
    QTemporaryFile file_;
    qint64 lines_ = 0;
    bool failed_ = false;
};

} // namespace examora
