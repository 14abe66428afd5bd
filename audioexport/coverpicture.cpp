/*
 * Recognises a JPEG or PNG by its leading signature bytes, then has QImageReader read the image's
 * size. Data of any other kind, or whose size cannot be read, gives a null cover.
 */
#include "coverpicture.h"

#include <QBuffer>
#include <QImageReader>

CoverPicture CoverPicture::of(const QByteArray &data)
{
    CoverPicture picture;
    if (data.startsWith("\xFF\xD8\xFF"))
        picture.m_format = Jpeg;
    else if (data.startsWith("\x89PNG\r\n\x1A\n"))
        picture.m_format = Png;
    else
        return {};
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, picture.m_format == Jpeg ? "jpeg" : "png");
    picture.m_size = reader.size();
    if (picture.m_size.isEmpty())
        return {};
    picture.m_data = data;
    return picture;
}

QString CoverPicture::mimeType() const
{
    switch (m_format) {
    case None: return QString();
    case Jpeg: return QStringLiteral("image/jpeg");
    case Png: return QStringLiteral("image/png");
    }
    Q_UNREACHABLE();
}
