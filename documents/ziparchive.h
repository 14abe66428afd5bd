#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

struct zip;

// A zip file opened for reading through libzip, guarded against zip bombs: it may hold no
// more than MaximumEntries files, the sizes its directory states may not add up to more
// than UncompressedLimit, no entry read may unpack to more than MaximumRatio times its
// packed size (past RatioGrace), as only a bomb's does, nor inflate to more than its
// directory says.
class ZipArchive
{
public:
    static constexpr qint64 UncompressedLimit = 256 * 1024 * 1024;
    static constexpr qint64 MaximumEntries = 0xFFFF;
    static constexpr quint64 MaximumRatio = 100;
    static constexpr quint64 RatioGrace = 1024 * 1024;

    // Throws LecternError naming the file and the cause when it is not a readable zip file,
    // holds more than MaximumEntries files or states more than UncompressedLimit of content.
    explicit ZipArchive(const QString &fileName);
    ~ZipArchive();
    Q_DISABLE_COPY_MOVE(ZipArchive)

    bool contains(const QString &name) const;
    // The whole entry `name`; throws LecternError when it is missing, damaged, packed more
    // tightly than MaximumRatio or larger than stated.
    QByteArray read(const QString &name) const;

private:
    [[noreturn]] void fail(const QString &what) const;

    QString m_fileName;
    struct Discard {
        void operator()(zip *archive) const;
    };
    std::unique_ptr<zip, Discard> m_zip;
};
