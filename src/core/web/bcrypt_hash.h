#pragma once

#include <QString>

namespace examora
{

// The bcrypt hash of a password ("$2b$10$" and 53 characters), as PHP's password_verify checks
// it: libxcrypt's crypt with a salt of its own from the system's random source. Throws the
// program's error when the system cannot make one.
QString bcryptHash(const QString& password);

} // namespace examora
