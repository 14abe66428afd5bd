#include "ziparchive.h"

#include "lecternerror.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <limits>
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

// The number of entries the zip's end record states; -1 when it has none (libzip then says
// what is wrong). libzip reads the whole directory into memory on opening, a few hundred
// bytes an entry, so the count is checked first.
qint64 statedEntries(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The end record of 22 bytes ends the file, followed by a comment of up to 64 KB; a
    // zip64 file has a 20-byte locator of its own end record just before it.
    constexpr qint64 EndRecord = 22;
    constexpr qint64 Locator = 20;
    const qint64 tail = qMin<qint64>(file.size(), Locator + EndRecord + 0xFFFF);
    if (!file.seek(file.size() - tail))
        return -1;
    const QByteArray bytes = file.read(tail);
    const qsizetype end = bytes.lastIndexOf("PK\x05\x06");
    if (end < 0 || end + EndRecord > bytes.size())
        return -1;
    const quint16 entries = qFromLittleEndian<quint16>(bytes.constData() + end + 10);
    if (entries != 0xFFFF || end < Locator || !bytes.mid(end - Locator, 4).startsWith("PK\x06\x07"))
        return entries;
    const quint64 zip64End = qFromLittleEndian<quint64>(bytes.constData() + end - Locator + 8);
    if (zip64End > quint64(file.size()) || !file.seek(qint64(zip64End)))
        return -1;
    const QByteArray zip64 = file.read(56);
    if (zip64.size() < 56 || !zip64.startsWith("PK\x06\x06"))
        return -1;
    return qint64(qMin<quint64>(qFromLittleEndian<quint64>(zip64.constData() + 32), std::numeric_limits<qint64>::max()));
}

} // namespace

ZipArchive::ZipArchive(const QString &fileName)
    : m_fileName(fileName)
{
    if (statedEntries(fileName) > MaximumEntries)
        throw LecternError(QStringLiteral("Cannot open %1: it is too large to open (it holds more than %2 files)")
                               .arg(QDir::toNativeSeparators(fileName)).arg(MaximumEntries));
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
    if (stat.size > RatioGrace && stat.size / qMax<zip_uint64_t>(stat.comp_size, 1) > MaximumRatio)
        fail(QStringLiteral("%1 is too large to open (it would unpack to more than %2 times its packed size)").arg(name).arg(MaximumRatio));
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
