#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// A picture for an audio file's cover: JPEG or PNG, the formats that every audio format
// with a picture and every player take.
class CoverPicture
{
public:
    enum Format { None, Jpeg, Png };

    CoverPicture() = default;
    // `data` as a cover when it is a JPEG or PNG picture of a readable size; else none.
    static CoverPicture of(const QByteArray &data);

    bool isNull() const { return m_format == None; }
    Format format() const { return m_format; }
    QByteArray data() const { return m_data; }
    QSize size() const { return m_size; }
    QString mimeType() const;

private:
    Format m_format = None;
    QByteArray m_data;
    QSize m_size;
};
