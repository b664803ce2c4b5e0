#pragma once

class QSaveFile;

namespace examora
{

// Opens a chosen page file for output. The page goes to a temporary file in the same folder,
// which takes the chosen name only in commit_page_file(): a page that fails part way leaves no
// file behind, and a file it was to replace stays as it was. Throws the program's error when it
// cannot: 76 when its folder does not exist, 70 when writing there is not allowed, 75 otherwise
// (among them a name that is a folder or a device, which a page must not replace). The file is
// unbuffered: its writer gathers the blocks itself.
void open_page_file(QSaveFile& file);

// Puts the written page in place of the chosen file. Throws 61 when the disk is full, 75 when
// the page cannot take the file's name, 57 for any other failure; the old file then stays.
void commit_page_file(QSaveFile& file);

} // namespace examora
