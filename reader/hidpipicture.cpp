#include "hidpipicture.h"

#include <QDir>
#include <QFileInfo>

QString HiDpiPicture::fileFor(const QString &path, qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1.0)
        return path;
    const QFileInfo plain(path);
    const QFileInfo sharp(plain.dir().filePath(plain.completeBaseName() + QStringLiteral("@2x.") + plain.suffix()));
    if (!sharp.isFile() || plain.lastModified() > sharp.lastModified())
        return path;
    return sharp.filePath();
}
