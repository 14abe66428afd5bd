/*
 * Gives the program's directory with a trailing slash, and the built-in web site address and its
 * host.
 */
#include "exedir.h"

#include "buildconfig.h"

#include <QCoreApplication>
#include <QUrl>

QString ExeDir()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString WebSiteAddress()
{
    return QStringLiteral(LECTERN_WEBSITE);
}

QString WebSiteHost()
{
    return QUrl(WebSiteAddress()).host();
}
