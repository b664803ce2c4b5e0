#include "widgets/custom_words.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace examora
{

QString CustomWords::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("custom-words.txt"));
}

QStringList CustomWords::load() const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    // Lines may end in CR LF when the list was edited elsewhere; blanks around a word are no part
    // of it.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

bool CustomWords::append(const QString& word) const
{
    if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
        return false;
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // A list whose last line has no line break yet gets one first, so the word has its own line.
    QByteArray line = word.toUtf8() + '\n';
    if (file.size() > 0) {
        QFile reader(path_);
        if (reader.open(QIODevice::ReadOnly) && reader.seek(file.size() - 1) &&
            reader.read(1) != "\n")
            line.prepend('\n');
    }
    return file.write(line) == line.size() && file.flush();
}

} // namespace examora
