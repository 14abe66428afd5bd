#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

struct zip;

// A zip file opened for reading through libzip, guarded against zip bombs: the sizes its
// directory states may not add up to more than UncompressedLimit, and no entry may inflate
// to more than its directory says.
class ZipArchive
{
public:
    static constexpr qint64 UncompressedLimit = 256 * 1024 * 1024;

    // Throws LecternError naming the file and the cause when it is not a readable zip file
    // or states more than UncompressedLimit of content.
    explicit ZipArchive(const QString &fileName);
    ~ZipArchive();
    Q_DISABLE_COPY_MOVE(ZipArchive)

    bool contains(const QString &name) const;
    // The whole entry `name`; throws LecternError when it is missing, damaged or larger than
    // stated.
    QByteArray read(const QString &name) const;

private:
    [[noreturn]] void fail(const QString &what) const;

    QString m_fileName;
    struct Discard {
        void operator()(zip *archive) const;
    };
    std::unique_ptr<zip, Discard> m_zip;
};
