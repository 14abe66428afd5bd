#include "ziparchive.h"

#include "lecternerror.h"

#include <QDir>
#include <QFile>
#include <zip.h>

namespace {

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024));
}

} // namespace

ZipArchive::ZipArchive(const QString &fileName)
    : m_fileName(fileName)
{
    int code = 0;
    m_zip.reset(zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!m_zip)
        throw LecternError(QStringLiteral("Cannot open %1: it is not a readable zip file (%2)")
                               .arg(QDir::toNativeSeparators(fileName), zipErrorText(code)));
    qint64 total = 0;
    const zip_int64_t entries = zip_get_num_entries(m_zip.get(), 0);
    for (zip_int64_t index = 0; index < entries; ++index) {
        zip_stat_t stat;
        if (zip_stat_index(m_zip.get(), zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            fail(QStringLiteral("its directory is damaged"));
        total += qint64(qMin<zip_uint64_t>(stat.size, UncompressedLimit + 1));
        if (total > UncompressedLimit)
            fail(QStringLiteral("it would unpack to more than %1 MB").arg(megabytes(UncompressedLimit)));
    }
}

ZipArchive::~ZipArchive() = default;

void ZipArchive::Discard::operator()(zip *archive) const
{
    zip_discard(archive);
}

bool ZipArchive::contains(const QString &name) const
{
    return zip_name_locate(m_zip.get(), name.toUtf8().constData(), 0) >= 0;
}

QByteArray ZipArchive::read(const QString &name) const
{
    const QByteArray utf8Name = name.toUtf8();
    zip_stat_t stat;
    if (zip_stat(m_zip.get(), utf8Name.constData(), 0, &stat) != 0)
        fail(QStringLiteral("%1 is missing from it").arg(name));
    zip_file_t *file = zip_fopen(m_zip.get(), utf8Name.constData(), 0);
    if (!file)
        fail(QStringLiteral("%1 cannot be unpacked (%2)").arg(name, QString::fromLocal8Bit(zip_strerror(m_zip.get()))));
    // The directory's size was checked against the limit; reading one byte past it tells
    // an entry that inflates to more than it claims.
    const qint64 stated = qint64(stat.size);
    QByteArray bytes(stated + 1, Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const zip_int64_t n = zip_fread(file, bytes.data() + got, zip_uint64_t(bytes.size() - got));
        if (n < 0) {
            const QString cause = QString::fromLocal8Bit(zip_error_strerror(zip_file_get_error(file)));
            zip_fclose(file);
            fail(QStringLiteral("%1 is damaged (%2)").arg(name, cause));
        }
        if (n == 0)
            break;
        got += n;
    }
    zip_fclose(file);
    if (got > stated)
        fail(QStringLiteral("%1 unpacks to more than its stated size").arg(name));
    bytes.truncate(got);
    return bytes;
}

void ZipArchive::fail(const QString &what) const
{
    throw LecternError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(m_fileName), what));
}
