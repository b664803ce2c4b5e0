#pragma once

#include <QString>
#include <QStringList>

namespace examora
{

// The words the user added to the dictionary: a plain list, one word a line in UTF-8, that
// every text box shares and that outlives the program.
class CustomWords
{
public:
    explicit CustomWords(QString path) : path_(std::move(path)) {}

    // The user's list in the configuration folder (custom-words.txt).
    static QString defaultPath();

    const QString& path() const { return path_; }
    // The words in the file; none when there is no file yet.
    QStringList load() const;
    // Adds a line to the end of the file, making the file and its folder when they are missing.
    bool append(const QString& word) const;

private:
    QString path_;
};

} // namespace examora
