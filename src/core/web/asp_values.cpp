#include "core/web/asp_values.h"

#include "core/store/value.h"
#include "platform/random_source.h"

#include <QCryptographicHash>
#include <cmath>

namespace examora
{

namespace
{

QString withoutBreaks(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// ASP ends a script block at the first "%>", even inside a VBScript string.
QString guardBlockEnd(QString text)
{
    return text.replace(QStringLiteral("%>"), QStringLiteral("%\" & \">"));
}

// The long time format without its time zone: Windows' long time has none.
QString longTimeFormat(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.trimmed();
}

} // namespace

QString aspEscaped(const QString& text)
{
    QString value = withoutBreaks(text);
    value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return guardBlockEnd(trimBlanks(value));
}

QString aspFileName(const QString& fileTitle)
{
    QString value = withoutBreaks(fileTitle);
    value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return guardBlockEnd(value);
}

QString examStamp(const QDateTime& time, const QLocale& locale)
{
    QString stamp = locale.toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                    locale.toString(time.time(), longTimeFormat(locale));
    return stamp.replace(QLatin1Char(' '), QLatin1Char('*'));
}

qint64 examNumber(double r)
{
    return qint64(std::floor(r * 990000.0)) + 100000;
}

QString passwordSalt(RandomSource& random)
{
    QString salt;
    for (int i = 0; i < 4; ++i) {
        const auto word = quint32(std::floor(random.next() * 4294967296.0));
        salt += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    }
    return salt;
}

QString passwordHash(const QString& password, const QString& salt)
{
    const QByteArray digest =
        QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("sha256:") + salt + QLatin1Char(':') +
           QString::fromLatin1(digest.toHex());
}

} // namespace examora
