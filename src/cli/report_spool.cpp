/*
 * Passes report lines through a temporary file: the sink appends them as they come, and print
 * copies them out in blocks ahead of the report's own text.
 */
#include "cli/report_spool.h"

#include "cli/cli_output.h"

namespace examora
{

ReportSpool::ReportSpool(bool importing)
{
    format_.importing = importing;
    failed_ = !file_.open();
}

ReportSink ReportSpool::sink()
{
    if (failed_)
        return {};
    // The sink holds a pointer to this spool, so the spool has to outlive it.
    return [this](const ReportLine& line) {
        const QByteArray bytes = (format_.lineText(line) + QLatin1Char('\n')).toLocal8Bit();
        // After the first failed write nothing more is kept.
        failed_ = failed_ || file_.write(bytes) != bytes.size();
    };
}

void ReportSpool::print(FILE* to, const InterchangeReport& report)
{
    if (file_.isOpen() && file_.flush() && file_.seek(0)) {
        constexpr qint64 kChunk = 1 << 20;
        while (!file_.atEnd()) {
            const QByteArray bytes = file_.read(kChunk);
            // A failed read can leave atEnd false, so without this the loop might not end.
            if (bytes.isEmpty())
                break;
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
        }
    }
    // If the file never opened, the report kept its lines itself and the notice would be wrong.
    if (failed_ && file_.isOpen())
        examora::print(to, QStringLiteral("(some lines of the report could not be kept)\n"));
    examora::print(to, report.text());
}

} // namespace examora
