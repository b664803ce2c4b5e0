/*
 * Finds the links in a folder of HTML pages that lead nowhere, by reading the pages as text with
 * regular expressions. deadLinks() takes each page in turn, splits each link into file and
 * fragment, and looks for the file and then for the anchor in it.
 */
#include "help_links.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace examora::test
{

namespace
{

// A file that cannot be opened reads as empty, so it has no links and no anchors.
QString textOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool hasAnchor(const QString& page, const QString& name)
{
    // The name is escaped, so that a dot in it matches only a dot.
    const QRegularExpression anchor(QStringLiteral("\\b(id|name)\\s*=\\s*\"") +
                                    QRegularExpression::escape(name) + QLatin1Char('"'));
    return anchor.match(textOf(page)).hasMatch();
}

} // namespace

QStringList deadLinks(const QString& site)
{
    static const QRegularExpression link(QStringLiteral("\\b(href|src)\\s*=\\s*\"([^\"]*)\""));
    QStringList dead;
    QDirIterator pages(site, {QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (pages.hasNext()) {
        const QString page = pages.next();
        const QString text = textOf(page);
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(2);
            if (target.contains(QLatin1Char(':'))) // http:, https:, mailto:
                continue;
            // "guide.htm#top" splits into "guide.htm" and "top"; "#top" leaves the file empty,
            // which means the page itself.
            const qsizetype hash = target.indexOf(QLatin1Char('#'));
            const QString file = target.left(hash < 0 ? target.size() : hash);
            const QString fragment = hash < 0 ? QString() : target.mid(hash + 1);
            const QString path =
                file.isEmpty()
                    ? page
                    : QFileInfo(page).dir().filePath(QUrl::fromPercentEncoding(file.toUtf8()));
            // Relative paths start from the page's own folder, not from the site's.
            const bool found =
                QFileInfo(path).isFile() && (fragment.isEmpty() || hasAnchor(path, fragment));
            if (!found)
                dead << QDir(site).relativeFilePath(page) + QStringLiteral(": ") + target;
        }
    }
    return dead;
}

QString fileOfAddress(const QUrl& address)
{
    return address.isLocalFile() ? address.toLocalFile() : QString();
}

} // namespace examora::test
