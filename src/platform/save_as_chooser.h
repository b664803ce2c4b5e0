#pragma once

#include <QString>

namespace examora
{

struct SaveAsChoice {
    QString fileName;  // full path, empty when the author cancelled
    QString fileTitle; // the file's name without its folder
};

// The Save As chooser of the page generators. The filter has the form "HTML Files (*.htm)|*.htm";
// an existing file is chosen without an overwrite prompt and no extension is added.
class SaveAsChooser
{
public:
    virtual ~SaveAsChooser() = default;
    virtual SaveAsChoice chooseSaveAs(const QString& filter) = 0;
};

} // namespace examora
