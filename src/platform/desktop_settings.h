#pragma once

#include "platform/settings.h"

namespace examora
{

// The settings store of the desktop (QSettings under the given application name).
class DesktopSettings : public Settings
{
public:
    explicit DesktopSettings(QString application) : application_(std::move(application)) {}
    QString read(const QString& key, const QString& defaultValue) override;
    void write(const QString& key, const QString& value) override;

private:
    QString application_;
};

} // namespace examora
