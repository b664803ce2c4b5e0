#pragma once

class QFile;

namespace examora
{

// Opens a chosen page file for output, creating it or replacing what it held. Throws the
// program's error when it cannot: 76 when its folder does not exist, 70 when writing there is
// not allowed, 75 otherwise. The file is unbuffered: its writer gathers the blocks itself.
void open_page_file(QFile& file);

} // namespace examora
