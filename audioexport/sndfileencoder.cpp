/*
 * Encodes mono 16-bit samples into a libsndfile format, writing through virtual I/O callbacks into
 * a CheckedFile at the staged path, then tags the result. The constructor checks the format, opens
 * the virtual file, sets a lossy format's quality, and creates a Resampler when the format's rate
 * differs from the source's. write() sends samples through convert() when resampling and straight
 * to encode() otherwise. finish() must come last: close() flushes the resampler, closes the handle
 * and checks the file, and only then does AudioTagger tag the staged file with the chapters.
 */
#include "sndfileencoder.h"

#include "audiotagger.h"
#include "checkedfile.h"
#include "lecternerror.h"
#include "resampler.h"
#include "stagedfile.h"

#include <sndfile.h>

namespace {

// libsndfile writes through these into the CheckedFile, which keeps any failure.
CheckedFile &fileOf(void *user)
{
    // The user pointer is the CheckedFile that m_written owns, handed to sf_open_virtual. The
    // destructor closes the handle before the members go, so the pointer outlives every callback.
    return *static_cast<CheckedFile *>(user);
}

SF_VIRTUAL_IO checkedIo()
{
    // Zero-initialised, so any callback not set below stays null.
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void *user) -> sf_count_t { return fileOf(user).size(); };
    // libsndfile passes whence as SEEK_SET, SEEK_CUR or SEEK_END, and it goes to the CheckedFile
    // unchanged.
    io.seek = [](sf_count_t offset, int whence, void *user) -> sf_count_t { return fileOf(user).seek(offset, whence); };
    io.read = [](void *data, sf_count_t count, void *user) -> sf_count_t {
        return fileOf(user).read(static_cast<char *>(data), count);
    };
    io.write = [](const void *data, sf_count_t count, void *user) -> sf_count_t {
        return fileOf(user).write(static_cast<const char *>(data), count);
    };
    io.tell = [](void *user) -> sf_count_t { return fileOf(user).position(); };
    return io;
}

} // namespace

SndfileEncoder::SndfileEncoder(const StagedFile &file, ExportFormat format, int sourceRate, ExportQuality quality, int bitrate,
                               const AudioTags &tags)
    : m_staged(file)
    , m_format(format)
    , m_tags(tags)
    , m_fileName(file.fileName())
    , m_written(std::make_unique<CheckedFile>(file.stagingName(), file.fileName()))
    , m_io(std::make_unique<SF_VIRTUAL_IO>(checkedIo()))
{
    // The format may ask for a rate other than the source's. When it does, a Resampler is made
    // below to convert.
    const int fileRate = format.fileRate(sourceRate);
    SF_INFO info{};
    info.samplerate = fileRate;
    info.channels = 1;
    info.format = format.sndfileFormat();
    // Checks that this libsndfile accepts the format, rate and channel count together before
    // anything is opened.
    if (!sf_format_check(&info))
        throw LecternError(QStringLiteral("This system's libsndfile cannot write %1 at %2 Hz").arg(format.displayName()).arg(fileRate));
    // m_io is kept in a member because the handle reads the callbacks for as long as it is open.
    m_file = sf_open_virtual(m_io.get(), SFM_WRITE, &info, m_written.get());
    if (!m_file) {
        // Lets a failure kept by the CheckedFile speak first, before libsndfile's more general
        // message.
        m_written->check();
        fail(QStringLiteral("Cannot create the file %1"));
    }
    if (format.isLossy() && !setQuality(format, quality, bitrate)) {
        // The cause is read before sf_close, while the handle still exists.
        const QString cause = QString::fromUtf8(sf_strerror(m_file));
        sf_close(m_file);
        throw LecternError(QStringLiteral("Cannot set the quality of %1: %2").arg(m_fileName, cause));
    }
    if (fileRate != sourceRate) {
        try {
            m_resampler = std::make_unique<Resampler>(sourceRate, fileRate);
        } catch (const LecternError &error) {
            sf_close(m_file);
            throw LecternError(QStringLiteral("Cannot convert %1 Hz audio to %2 Hz: %3").arg(sourceRate).arg(fileRate).arg(error.message()));
        }
    }
}

// close() sets m_file to null, so this closes only an encoder that never reached finish().
SndfileEncoder::~SndfileEncoder()
{
    if (m_file)
        sf_close(m_file);
}

// libsndfile takes a level from 0 to 1: Opus makes it 6 to 256 kb/s a channel, straight;
// LAME and Vorbis make it their variable rate's quality, and LAME's average rate 8 to 160 kb/s.
bool SndfileEncoder::setQuality(ExportFormat format, ExportQuality quality, int bitrate)
{
    // Default Opus rates in kb/s for each quality preset. For example, preset 1 without a bitrate
    // gives (28 - 6) / 250 = 0.088.
    static constexpr double OpusRates[] = {16, 28, 48};
    // LAME refuses a level of 0 exactly.
    static constexpr double VariableLevels[] = {0.02, 0.2, 0.4};
    // The quality's value indexes these three-entry tables, so it must be 0, 1 or 2.
    const auto preset = qsizetype(quality);
    double level = VariableLevels[preset];
    int mode = SF_BITRATE_MODE_VARIABLE;
    if (format == ExportFormat::Opus) {
        level = ((bitrate > 0 ? bitrate : OpusRates[preset]) - 6) / 250.0;
    } else if (format == ExportFormat::Mp3 && bitrate > 0) {
        mode = SF_BITRATE_MODE_AVERAGE;
        // For example, an MP3 at 128 kb/s gives (128 - 8) / 152 ≈ 0.79, while 200 kb/s gives 1.26,
        // which the bound below cuts to 1.
        level = (bitrate - 8) / 152.0;
    }
    // Vorbis gets only the level. The result of setting the mode is not checked; only the level
    // decides success.
    if (format != ExportFormat::OggVorbis)
        sf_command(m_file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    level = qBound(0.0, level, 1.0);
    return sf_command(m_file, SFC_SET_VBR_ENCODING_QUALITY, &level, sizeof level) == SF_TRUE;
}

void SndfileEncoder::write(const qint16 *samples, qsizetype count)
{
    if (count == 0)
        return;
    if (m_resampler)
        convert(samples, count);
    else
        encode(samples, count);
}

void SndfileEncoder::finish(const QList<AudioTags::Mark> &chapters)
{
    close();
    AudioTags tags = m_tags;
    tags.chapters = chapters;
    AudioTagger::tag(m_staged, m_format, tags);
}

void SndfileEncoder::close()
{
    // A null flush writes the resampler's tail before the file is completed.
    if (m_resampler)
        convert(nullptr, 0);
    const int error = sf_close(m_file);
    // Cleared before check() can throw, so the destructor never closes the handle a second time.
    m_file = nullptr;
    m_written->check();
    if (error)
        throw LecternError(QStringLiteral("Cannot complete the file %1: %2").arg(m_fileName, QString::fromUtf8(sf_error_number(error))));
}

void SndfileEncoder::convert(const qint16 *samples, qsizetype count)
{
    // m_converted is reused on every call and holds only this call's output.
    m_converted.clear();
    if (samples)
        m_resampler->process(samples, count, m_converted);
    else
        m_resampler->flush(m_converted);
    encode(m_converted.constData(), m_converted.size());
}

void SndfileEncoder::encode(const qint16 *samples, qsizetype count)
{
    if (count <= 0)
        return;
    const sf_count_t written = sf_write_short(m_file, samples, count);
    // The encoders count what they took in, not what reached the file.
    m_written->check();
    // A short count means libsndfile itself refused; its error text is added by fail().
    if (written != count)
        fail(QStringLiteral("Cannot write the file %1"));
}

void SndfileEncoder::fail(const QString &what) const
{
    // `what` holds %1 for the file name, and libsndfile's description of the last error is
    // appended.
    throw LecternError(what.arg(m_fileName) + QStringLiteral(": ") + QString::fromUtf8(sf_strerror(m_file)));
}
