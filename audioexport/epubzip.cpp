/*
 * Builds an EPUB archive with libzip, writing it into a CheckedFile through the writeThrough
 * callback so that write failures keep their cause. The constructor opens the staged file, creates
 * an empty archive with ZIP_TRUNCATE and adds the mimetype entry first. add, addStored and
 * copyEntries then queue entries, and close() writes the archive, syncs the file and releases
 * everything. Queued entries read from m_buffers and from the open source book in m_book, so both
 * are kept until close(). Each failure throws LecternError naming the final file.
 */
#include "epubzip.h"

#include "lecternerror.h"
#include "stagedfile.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <zip.h>

namespace {

// libzip writes the archive through this, into the CheckedFile.
zip_int64_t writeThrough(void *user, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    // The user pointer is the EpubZip's m_file, given when the source was created.
    auto &file = *static_cast<CheckedFile *>(user);
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        // Advertises a writable source. The reading commands are listed too but answered trivially
        // below, since the archive starts empty.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                              ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
                                              ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, ZIP_SOURCE_SUPPORTS, -1);
    case ZIP_SOURCE_STAT: {
        // A new, empty file: there is nothing to read of it.
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->size = 0;
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_BEGIN_WRITE:
        // Starting a write empties the file and rewinds it. The seek returns the new position, so
        // 0 means success.
        return file.resize(0) && file.seek(0, SEEK_SET) == 0 ? 0 : -1;
    case ZIP_SOURCE_WRITE:
        // Returns the whole length or -1; a failure stays kept in the CheckedFile.
        return file.write(static_cast<const char *>(data), qint64(length));
    case ZIP_SOURCE_SEEK_WRITE: {
        const auto *seek = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, nullptr);
        // ZIP_SOURCE_GET_ARGS yields null when `length` is too small for the arguments, and that
        // counts as a failure.
        return seek && file.seek(seek->offset, seek->whence) >= 0 ? 0 : -1;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return file.position();
    case ZIP_SOURCE_ERROR: {
        zip_error_t error;
        // libzip is always told only that a write failed; the errno cause stays in the CheckedFile
        // for check() to throw.
        zip_error_init_with_code(&error, ZIP_ER_WRITE);
        const zip_int64_t size = zip_error_to_data(&error, data, length);
        zip_error_fini(&error);
        return size;
    }
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_COMMIT_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
    case ZIP_SOURCE_FREE:
        // These need no work for a file written in place, so they succeed.
        return 0;
    default:
        return -1;
    }
}

} // namespace

EpubZip::EpubZip(const StagedFile &file)
    : m_file(file.stagingName(), file.fileName())
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_function_create(writeThrough, &m_file, &error);
    if (source)
        m_zip.reset(zip_open_from_source(source, ZIP_TRUNCATE, &error));
    if (!m_zip) {
        const QString cause = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_source_free(source);
        zip_error_fini(&error);
        fail(cause);
    }
    zip_error_fini(&error);
    // The mimetype entry is added first, and add() stores it uncompressed because of its name.
    add(QStringLiteral("mimetype"), QByteArrayLiteral("application/epub+zip"));
}

EpubZip::~EpubZip() = default;

void EpubZip::Discard::operator()(zip *archive) const
{
    // Drops the archive without writing it, so an EpubZip destroyed before close() leaves no
    // half-written archive from libzip.
    zip_discard(archive);
}

void EpubZip::add(const QString &name, const QByteArray &bytes)
{
    // zip_source_buffer is given no ownership, so the bytes are kept in m_buffers until the
    // archive is written.
    m_buffers.append(bytes);
    zip_source_t *source = zip_source_buffer(m_zip.get(), m_buffers.last().constData(), zip_uint64_t(bytes.size()), 0);
    addSource(name, source, name == QLatin1String("mimetype"));
}

void EpubZip::addStored(const QString &name, const QString &path)
{
    addSource(name, zip_source_file(m_zip.get(), QFile::encodeName(path).constData(), 0, -1), true);
}

zip *EpubZip::openBook(const QString &book)
{
    int code = 0;
    zip *archive = zip_open(QFile::encodeName(book).constData(), ZIP_RDONLY, &code);
    if (archive)
        return archive;
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString cause = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    throw LecternError(QStringLiteral("Cannot read %1: %2").arg(book, cause));
}

QSet<QString> EpubZip::namesIn(const QString &book)
{
    // The book is discarded when this returns or throws.
    const std::unique_ptr<zip, Discard> archive(openBook(book));
    QSet<QString> names;
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < entries; ++index)
        names.insert(QString::fromUtf8(zip_get_name(archive.get(), zip_uint64_t(index), 0)));
    return names;
}

void EpubZip::copyEntries(const QString &book, const QSet<QString> &skip)
{
    m_book.reset(openBook(book));
    const zip_int64_t entries = zip_get_num_entries(m_book.get(), 0);
    for (zip_int64_t index = 0; index < entries; ++index) {
        const QString name = QString::fromUtf8(zip_get_name(m_book.get(), zip_uint64_t(index), 0));
        // Skipped: mimetype, which the constructor already added, directory entries, the names in
        // `skip`, and names that could point outside the book.
        if (name == QLatin1String("mimetype") || name.endsWith(QLatin1Char('/')) || skip.contains(name) || !isSafeName(name))
            continue;
        // Packed as it was: nothing of it is unpacked here.
        zip_source_t *source = zip_source_zip(m_zip.get(), m_book.get(), zip_uint64_t(index), ZIP_FL_COMPRESSED, 0, -1);
        addSource(name, source, false);
    }
}

void EpubZip::addSource(const QString &name, zip_source_t *source, bool store)
{
    if (!source)
        fail(QString::fromLocal8Bit(zip_strerror(m_zip.get())));
    const zip_int64_t index = zip_file_add(m_zip.get(), name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // A source that was not added still belongs to us and is freed here.
        zip_source_free(source);
        if (zip_error_code_zip(zip_get_error(m_zip.get())) == ZIP_ER_EXISTS)
            fail(QStringLiteral("the book has the entry %1 twice").arg(name));
        fail(QString::fromLocal8Bit(zip_strerror(m_zip.get())));
    }
    if (store)
        zip_set_file_compression(m_zip.get(), zip_uint64_t(index), ZIP_CM_STORE, 0);
}

void EpubZip::close()
{
    // zip_close is where libzip actually writes, reading from the buffers, files and book queued
    // before.
    if (zip_close(m_zip.get()) != 0) {
        // A failed write says why; libzip's own message only that it failed.
        m_file.check();
        fail(QString::fromLocal8Bit(zip_strerror(m_zip.get())));
    }
    // A successful zip_close has already freed the archive, so the pointer is released rather than
    // discarded a second time.
    m_zip.release();
    // The source book and the buffers can go only now that every entry has been written.
    m_book.reset();
    m_buffers.clear();
    // Throws if fsync reports a failure, such as space a late-allocating file system lacks.
    m_file.sync();
}

bool EpubZip::isSafeName(const QString &name)
{
    // Rejects absolute names, backslashes and colons.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return false;
    for (const QStringView part : QStringView(name).split(QLatin1Char('/'))) {
        // A ".." part anywhere would climb out of the book's directory.
        if (part == QLatin1String(".."))
            return false;
    }
    return true;
}

void EpubZip::fail(const QString &cause) const
{
    // Always throws; callers rely on it not returning.
    throw LecternError(QStringLiteral("Cannot write %1: %2").arg(m_file.displayName(), cause));
}
