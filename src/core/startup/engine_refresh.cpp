/*
 * Decides whether the engine text held in a bank can give way to the current one. The version on
 * the text's first line picks the entry of the shipped table, and the hash of the whole text must
 * then match that entry. An edited text fails the match and stays as it is.
 */
#include "core/startup/engine_refresh.h"

#include "core/store/database.h"
#include "core/store/script_repository.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace examora
{

namespace
{

// Once a version has shipped its entry never changes: a later change to the engine gets the
// next version, both on the engine's first line and here.
constexpr ShippedEngine kShipped[] = {
    {1, "9add7fabab1e7ec06ba192b59958b6e4181decd90407e5694da447c497c51463"},
    {2, "2abf803106578e1a91f478be21796036c6227178c7ee748b86caf0c7ba34bb42"},
    {3, "3719efbca94e1d5214e28d4954c218d65c7f187d05cf9b6750ad20396c1c319c"},
};

} // namespace

std::span<const ShippedEngine> shippedEngines()
{
    return kShipped;
}

int engineVersion(const QString& text)
{
    static const QString mark = QStringLiteral("' Examora engine version");
    const QString first = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!first.startsWith(mark))
        return 1;
    // At most nine digits are taken, so toInt cannot overflow; a zero, a leading zero or trailing
    // words give 0.
    static const QRegularExpression number(QStringLiteral("^ ([1-9][0-9]{0,8})$"));
    const auto match = number.match(first.mid(mark.size()));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QByteArray engineHash(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex();
}

bool engineNeedsRefresh(const QString& stored, const QString& current,
                        std::span<const ShippedEngine> shipped)
{
    const int version = engineVersion(stored);
    // A current text whose own line gives 0 refreshes nothing, since no version is below it.
    if (stored == current || version <= 0 || version >= engineVersion(current))
        return false;
    const QByteArray hash = engineHash(stored);
    for (const ShippedEngine& e : shipped)
        if (e.version == version && hash == e.sha256)
            return true;
    return false;
}

bool refreshStoredEngine(Database& db, const QString& current)
{
    ScriptRepository script(db);
    const std::optional<Text> stored = script.program();
    // A missing row and a null text both leave the bank unwritten.
    if (!stored || !*stored || !engineNeedsRefresh(**stored, current))
        return false;
    script.setProgram(current);
    return true;
}

} // namespace examora
