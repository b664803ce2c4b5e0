#pragma once

#include <QString>

#include <cstdio>

namespace examora
{

// The exit code of a command that could not do its work at all.
constexpr int kCommandError = 2;

// Writes text to a standard stream in the locale's encoding, whole (a NUL inside is written
// as it stands, not taken for the end), and flushes it.
void print(FILE* to, const QString& text);

// Prints "examora: MESSAGE" on standard error and returns kCommandError.
int fail(const QString& message);

} // namespace examora
