#pragma once

#include <QString>
#include <functional>
#include <vector>

class QIODevice;

namespace examora
{

// One file of a set that is replaced as a whole: where it goes and what writes its new text.
struct FileToWrite {
    QString path;
    std::function<void(QIODevice&)> write;
};

// The steps of replace_together, for tests that make one of them fail.
enum class ReplaceStep {
    WriteNew,   // a file's new text goes to a temporary file beside it
    KeepOld,    // the file as it stands is copied aside, to be put back after a failure
    PutInPlace, // the new text takes the file's name
};

// Called just before each step, with the file it is about to work on; a test makes the step
// fail by throwing the program's error from here.
using ReplaceHook = std::function<void(ReplaceStep step, const QString& path)>;

// Replaces a set of files so that a reader finds either all of them new or all of them as they
// were. Every new text is written in full to a temporary file in its file's folder and flushed
// to disk; only then do they take their names, one after the other in the order given, with a
// copy of each old file (but the last, which nothing follows) kept until all are in place.
// When a step fails, the files
// already put in place get their old text back (a file that did not exist is removed again),
// the temporary files are removed, and the step's error is thrown: 76 when a folder does not
// exist, 70 when it may not be written, 75 when a file cannot be read, replaced or renamed, and
// whatever a writer throws. A new file keeps the permissions of the one it replaces.
void replace_together(const std::vector<FileToWrite>& files, const ReplaceHook& hook = {});

} // namespace examora
