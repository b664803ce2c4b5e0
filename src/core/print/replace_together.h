#pragma once

#include <QString>
#include <functional>
#include <vector>

class QIODevice;

namespace examora
{

// One file of a set that is replaced as a whole: where it goes and what writes its new text.
// An entry without a writer stands for removing the file in the same replacement.
struct FileToWrite {
    QString path;
    std::function<void(QIODevice&)> write;

    static FileToWrite removal(const QString& path) { return {path, {}}; }
};

// The steps of a replacement, each just before the system call that carries it out. Tests make
// one of them fail by throwing from the hook, or end the process there.
enum class ReplaceStep {
    WriteJournal, // the replacement's journal is written, or its next state takes its name
    WriteNew,     // a file's new text goes to a temporary file beside it
    KeepOld,      // the file as it stands is copied aside, to be put back after a failure
    Flush,        // a written file, or a folder whose names changed, goes to disk
    PutInPlace,   // the new text takes the file's name
    Remove,       // a file the replacement removes
    PutBack,      // after a failure, a kept copy takes its name again, or a new file goes again
    Discard,      // a temporary file, a kept copy or the finished journal is deleted
};

// Called just before each step, with the file or folder it is about to work on; a test makes
// the step fail by throwing the program's error from here.
using ReplaceHook = std::function<void(ReplaceStep step, const QString& path)>;

// Replaces a set of files so that a reader finds either all of them new or all of them as they
// were, even after the process is killed at any moment:
//  1. A journal, `<first file>.replacing` beside the first file, names every file and the
//     temporary files of the replacement; it is on disk before any of them exists.
//  2. Every new text is written in full to a temporary file beside its file and flushed; a copy
//     of each old file (but the last, which nothing follows) is kept beside it.
//  3. The journal is marked complete. Before this a crash leaves the old files; from here on
//     the new ones.
//  4. The new texts take their names (and files to remove go) one after the other in the order
//     given; then the copies and the journal are deleted.
// Any journal left in the files' folders by an earlier run is finished first (see below).
// When a step fails, the files already put in place get their old text back (a file that did
// not exist is removed again), the temporary files are removed, and the step's error is thrown:
// 76 when a folder does not exist, 70 when it may not be written, 75 when a file cannot be
// read, replaced, renamed or removed, and whatever a writer throws. A new file keeps the
// permissions of the one it replaces.
void replace_together(const std::vector<FileToWrite>& files, const ReplaceHook& hook = {});

// Finishes every replacement in the folder that a crash cut short, as its journal says: one
// not yet complete is undone (its temporary files go, the files stay as they were), a complete
// one is carried to its end (the new texts take their names), and one that was being undone is
// undone. Afterwards no journal, temporary file or kept copy of it is left. A file named like
// a journal that this program did not write is left alone. Throws as replace_together does.
void finish_interrupted_replacements(const QString& folder, const ReplaceHook& hook = {});

} // namespace examora
