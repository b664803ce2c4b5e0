#pragma once

#include "platform/save_as_chooser.h"

namespace examora
{

// The Save As chooser on QFileDialog: no overwrite prompt, no extension added.
class DesktopSaveAs : public SaveAsChooser
{
public:
    SaveAsChoice chooseSaveAs(const QString& filter) override;

    // "HTML Files (*.htm)|*.htm" in the form a file dialog takes: "HTML Files (*.htm)".
    static QString dialogFilter(const QString& filter);
};

} // namespace examora
