#include "core/interchange/report_spool.h"

#include <QIODevice>
#include <QStringDecoder>

namespace examora
{

namespace
{

constexpr qint64 kChunk = 1 << 20;

void printLocal(FILE* to, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
}

} // namespace

ReportSpool::ReportSpool(bool importing)
{
    format_.importing = importing;
    failed_ = !file_.open();
}

ReportSink ReportSpool::sink()
{
    if (failed_)
        return {};
    return [this](const ReportLine& line) {
        const QByteArray bytes = (format_.lineText(line) + QLatin1Char('\n')).toUtf8();
        if (failed_ || file_.write(bytes) != bytes.size()) {
            failed_ = true;
            return;
        }
        lines_ += bytes.count('\n');
    };
}

QString ReportSpool::lostNote() const
{
    return failed_ && file_.isOpen()
               ? QStringLiteral("(some lines of the report could not be kept)\n")
               : QString();
}

qint64 ReportSpool::lineCount() const
{
    return lines_ + (lostNote().isEmpty() ? 0 : 1);
}

bool ReportSpool::rewind()
{
    return file_.isOpen() && file_.flush() && file_.seek(0);
}

QString ReportSpool::head(qint64 maxLines, bool& cut)
{
    cut = false;
    QByteArray bytes;
    qint64 taken = 0;
    if (rewind()) {
        while (taken < maxLines && !file_.atEnd()) {
            const QByteArray line = file_.readLine();
            if (line.isEmpty())
                break;
            bytes += line;
            ++taken;
        }
    }
    QString text = QString::fromUtf8(bytes);
    const QString note = lostNote();
    if (taken + (note.isEmpty() ? 0 : 1) > maxLines || taken < lines_)
        cut = true;
    else
        text += note;
    return text;
}

bool ReportSpool::copyTo(QIODevice& to)
{
    if (rewind()) {
        while (!file_.atEnd()) {
            const QByteArray bytes = file_.read(kChunk);
            if (bytes.isEmpty())
                break;
            if (to.write(bytes) != bytes.size())
                return false;
        }
    }
    const QByteArray note = lostNote().toUtf8();
    return to.write(note) == note.size();
}

void ReportSpool::print(FILE* to, const InterchangeReport& report)
{
    // The lines are kept as UTF-8 and printed in the system's own encoding, as every other
    // message of the command line is.
    if (rewind()) {
        QStringDecoder decode(QStringDecoder::Utf8);
        while (!file_.atEnd()) {
            const QByteArray bytes = file_.read(kChunk);
            if (bytes.isEmpty())
                break;
            printLocal(to, decode(bytes));
        }
    }
    printLocal(to, lostNote() + report.text());
    std::fflush(to);
}

} // namespace examora
