#pragma once

#include "core/web/engine_text.h"

#include <QByteArray>
#include <QString>
#include <span>

namespace examora
{

class Database;

// An engine text that a release of the program stored in `script`: its version and the
// SHA-256 of the text as stored (UTF-8, CR LF line ends), in lower-case hex.
struct ShippedEngine {
    int version;
    const char* sha256;
};

// Every engine the program has shipped, oldest first; the last is the current one.
std::span<const ShippedEngine> shippedEngines();

// The version named by an engine text's first line ("' Examora engine version N"); 1 for a
// text without that line, since the first engine had none; 0 when the line names no number.
int engineVersion(const QString& text);

QByteArray engineHash(const QString& text);

// Whether a stored engine should give way to the current one: it is an engine of an earlier
// version exactly as a release shipped it (its version line and its whole text match an entry
// of `shipped`). A text changed by hand, a newer engine and the current one are kept.
bool engineNeedsRefresh(const QString& stored, const QString& current,
                        std::span<const ShippedEngine> shipped = shippedEngines());

// Puts `current` into the `script` row when the row holds an engine that needs a refresh.
// Returns whether it did.
bool refreshStoredEngine(Database& db, const QString& current = currentEngineText());

} // namespace examora
