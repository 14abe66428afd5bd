#pragma once

#include "checkedfile.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

class StagedFile;
struct zip;

// An EPUB's zip file written through libzip into a staged file: the "mimetype" entry
// first and stored, as readers look for it there; every write goes through a CheckedFile,
// so that a full disk fails with its cause. Failing calls throw LecternError.
class EpubZip
{
public:
    explicit EpubZip(const StagedFile &file);
    ~EpubZip();
    EpubZip(const EpubZip &) = delete;
    EpubZip &operator=(const EpubZip &) = delete;

    void add(const QString &name, const QByteArray &bytes);
    // The file at `path` (audio, packed already), stored as it is.
    void addStored(const QString &name, const QString &path);
    // Every entry of the zip file `book` but the mimetype, folders, those named in `skip`
    // and those whose names would lead out of the book (absolute or through ".."), as
    // they are packed there.
    void copyEntries(const QString &book, const QSet<QString> &skip);
    // Writes the zip file; throws with the cause when it cannot.
    void close();

    // The names of the entries of the zip file `book`.
    static QSet<QString> namesIn(const QString &book);
    // Whether `name` of a zip entry stays inside the book wherever it is unpacked.
    static bool isSafeName(const QString &name);

private:
    void addSource(const QString &name, struct zip_source *source, bool store);
    [[noreturn]] void fail(const QString &cause) const;
    static zip *openBook(const QString &book);

    CheckedFile m_file;
    struct Discard {
        void operator()(zip *archive) const;
    };
    std::unique_ptr<zip, Discard> m_zip;
    std::unique_ptr<zip, Discard> m_book; // the book copied from; open until closing
    QList<QByteArray> m_buffers; // what the entries added from memory hold until closing
};
