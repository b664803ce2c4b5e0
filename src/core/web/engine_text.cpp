/*
 * Loads texts built into the program and gives them one line-ending form; a file that cannot be
 * opened yields an empty text from currentEngineText() but an exception from builtInText().
 */
#include "core/web/engine_text.h"

#include "core/error.h"

#include <QFile>
#include <QStringDecoder>

namespace examora
{

QString engineTextFromSource(const QByteArray& source)
{
    QString text = QStringDecoder(QStringDecoder::Utf8)(source);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Folding CR LF to LF first keeps the later replacement from doubling the CR: "a\r\nb\n\n"
    // becomes "a\nb", then "a\r\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString currentEngineText()
{
    QFile source(QStringLiteral(":/examora/engine.vbs"));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    return engineTextFromSource(source.readAll());
}

QString builtInText(const QString& name)
{
    QFile source(QStringLiteral(":/examora/") + name);
    if (!source.open(QIODevice::ReadOnly))
        throw Error(ErrorNumber::FileAccess,
                    QStringLiteral("The program's own file %1 is missing.").arg(name));
    return engineTextFromSource(source.readAll());
}

} // namespace examora
