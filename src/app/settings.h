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

// The settings store of the desktop (QSettings, application "Examora").
class DesktopSettings : public Settings
{
public:
    QString read(const QString& key, const QString& defaultValue) override;
    void write(const QString& key, const QString& value) override;
};

// A setting read as a number, as the readers of Print, Server and TFClear do. Throws 13
// (type mismatch) when the text is not a number.
int settingAsNumber(const QString& text);

} // namespace examora
