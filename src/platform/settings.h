#pragma once

#include <QString>

namespace examora
{

// Per-user settings: texts under the program's title, section "Properties". A key never
// written reads as the default the reader passes; nothing is ever deleted.
class Settings
{
public:
    virtual ~Settings() = default;
    virtual QString read(const QString& key, const QString& defaultValue) = 0;
    virtual void write(const QString& key, const QString& value) = 0;
};

} // namespace examora
