#pragma once

#include <QFile>
#include <QString>

namespace examora
{

// Opens a chosen page file for output, creating it or replacing what it held. Throws the
// program's error when it cannot: 76 when its folder does not exist, 70 when writing there is
// not allowed, 75 otherwise. The file is unbuffered: its writer gathers the blocks itself.
void open_page_file(QFile& file);

// A generated page written line by line in UTF-8 with a byte-order mark, every line ending in
// CR LF. What was written stays on disk when writing stops half way. Throws as open_page_file
// when the file cannot be opened and 57 when a write fails.
class PageFile
{
public:
    explicit PageFile(const QString& path);
    ~PageFile();
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    void writeLine(const QString& line = {});
    void write(const QString& text);
    void close();

private:
    QFile file_;
};

} // namespace examora
