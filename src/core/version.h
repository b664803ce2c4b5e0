#pragma once

#include <QString>

namespace examora
{

// The program's title: the settings' application name and the caption of message boxes that
// give no other.
inline const QString kProgramTitle = QStringLiteral("Examora");

inline constexpr int kVersionMajor = 4;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 10;

} // namespace examora
