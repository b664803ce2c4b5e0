#pragma once

#include <QString>

namespace examora
{

struct SaveAsChoice {
    QString fileName;  // full path, empty when the author cancelled
    QString fileTitle; // the file's name without its folder
    int fileType = 0;  // which of the filter's file types was chosen, from 0
};

// The Save As chooser of the page generators. The filter has the form "HTML Files (*.htm)|*.htm",
// with further pairs of a description and a pattern for further file types, the first chosen at
// first; an existing file is chosen without an overwrite prompt and no extension is added.
class SaveAsChooser
{
public:
    virtual ~SaveAsChooser() = default;
    virtual SaveAsChoice chooseSaveAs(const QString& filter) = 0;
};

} // namespace examora
