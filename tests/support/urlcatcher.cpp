/*
 * While it lives, registers itself for http and https. QDesktopServices calls open() by name,
 * which only records the address, and the destructor unregisters both schemes.
 */
#include "urlcatcher.h"

#include <QDesktopServices>

namespace {

const QStringList schemes{QStringLiteral("http"), QStringLiteral("https")};

} // namespace

UrlCatcher::UrlCatcher()
{
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlCatcher::~UrlCatcher()
{
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void UrlCatcher::open(const QUrl &url)
{
    urls << url;
}
