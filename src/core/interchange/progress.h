#pragma once

#include <QtGlobal>
#include <functional>

namespace examora
{

// Told how far a long import or export has come (`done` of `total` questions); returns false
// when the author wants it stopped.
using ProgressCallback = std::function<bool(qint64 done, qint64 total)>;

} // namespace examora
