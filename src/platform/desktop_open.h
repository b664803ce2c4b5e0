#pragma once

#include "platform/open_chooser.h"

namespace examora
{

// The Open chooser on QFileDialog.
class DesktopOpen : public OpenChooser
{
public:
    QString chooseOpen(const QString& filter) override;
    QStringList chooseOpenFiles(const QString& filter) override;
};

} // namespace examora
