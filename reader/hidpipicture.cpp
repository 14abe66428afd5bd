#include "hidpipicture.h"

#include <QDir>
#include <QFileInfo>

QString HiDpiPicture::fileFor(const QString &path, qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1.0)
        return path;
    const QFileInfo plain(path);
    const QFileInfo sharp(plain.dir().filePath(plain.completeBaseName() + QStringLiteral("@2x.") + plain.suffix()));
    // A minute's grace: copying the program's folder may write either file first.
    if (!sharp.isFile() || plain.lastModified() > sharp.lastModified().addSecs(60))
        return path;
    return sharp.filePath();
}
