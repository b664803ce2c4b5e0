#pragma once

#include "core/interchange/interchange_report.h"

#include <QTemporaryFile>
#include <cstdio>

namespace examora
{

// The lines of an import's or export's report kept in a temporary file while the work runs and
// printed once it is done: a file of any length reports without its lines lying in memory, and
// a run that fails part way prints its error alone, as a run that kept its report would.
class ReportSpool
{
public:
    explicit ReportSpool(bool importing);

    // Where the work hands its lines; none when no temporary file could be made (the report
    // then keeps them itself).
    ReportSink sink();
    // Prints the lines kept here and the report's own, then its summary.
    void print(FILE* to, const InterchangeReport& report);

private:
    InterchangeReport format_; // shows the lines as the report does
    QTemporaryFile file_;
    bool failed_ = false;
};

} // namespace examora
