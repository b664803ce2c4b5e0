#pragma once

#include <QString>

namespace examora
{

// The Open chooser of the import command. The filter has the form "GIFT (*.gift *.txt)|*.gift;
// *.txt", as the Save As chooser's; the result is the chosen file's full path, empty when the
// author cancelled.
class OpenChooser
{
public:
    virtual ~OpenChooser() = default;
    virtual QString chooseOpen(const QString& filter) = 0;
};

} // namespace examora
