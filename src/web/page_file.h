#pragma once

#include <QFile>
#include <QString>

namespace examora
{

// A generated page written line by line in UTF-8 with a byte-order mark, every line ending in
// CR LF. What was written stays on disk when writing stops half way. Throws 75 when the file
// cannot be opened and 57 when a write fails.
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
