#include "core/web/bcrypt_hash.h"

#include "core/error.h"

#include <crypt.h>
#include <memory>

namespace examora
{

namespace
{

// 2^10 rounds: PHP's own default for password_hash, some 50 ms a check on a web server.
constexpr unsigned long kCost = 10;

Error hashError()
{
    return Error(ErrorNumber::DeviceError,
                 QStringLiteral("The password could not be hashed on this system."));
}

} // namespace

QString bcryptHash(const QString& password)
{
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // No random bytes given: libxcrypt takes them from the system.
    if (!crypt_gensalt_rn("$2b$", kCost, nullptr, 0, setting, sizeof setting))
        throw hashError();
    const auto work = std::make_unique<crypt_data>();
    const char* hash = crypt_rn(password.toUtf8().constData(), setting, work.get(), sizeof *work);
    if (!hash || hash[0] == '*')
        throw hashError();
    return QString::fromLatin1(hash);
}

} // namespace examora
