#pragma once

#include <QString>
#include <QStringList>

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
    // The same for a command that takes several files at once: every file chosen, none when
    // the author cancelled.
    virtual QStringList chooseOpenFiles(const QString& filter) = 0;
};

} // namespace examora
