/*
 * Writes command output and error messages; fail() returns its exit code, so a caller reports and
 * returns in one statement.
 */
#include "cli/cli_output.h"

namespace examora
{

void print(FILE* to, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
    std::fflush(to);
}

int fail(const QString& message)
{
    print(stderr, QStringLiteral("examora: ") + message + QLatin1Char('\n'));
    return kCommandError;
}

} // namespace examora
