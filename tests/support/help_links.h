#pragma once

// The help site's links, checked as a browser would follow them.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace examora::test
{

// Every link (href) and picture (src) of every page under `site` that leads to no file, or to
// no element of that name in its page, as "page: link"; links to other web sites and mail
// addresses are left out.
QStringList deadLinks(const QString& site);

// The file a file address names, or an empty text for any other address.
QString fileOfAddress(const QUrl& address);

} // namespace examora::test
