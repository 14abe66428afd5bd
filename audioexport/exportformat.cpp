/*
 * ExportFormat maps each format Id to the names, extensions, encoder settings and sample rates an
 * export needs. Names double as extensions, and fromName() searches all() case-insensitively. An
 * EPUB book's audio is MP3, so it shares MP3's libsndfile format. M4B and M4A have no libsndfile
 * format and return 0.
 */
#include "exportformat.h"

#include "lecternerror.h"

#include <QStringList>
#include <sndfile.h>

// The name is matched case-insensitively, so "MP3" gives Mp3. An unknown name is rejected with the
// accepted names listed in the order of all().
ExportFormat ExportFormat::fromName(const QString &name)
{
    for (const ExportFormat &format : all()) {
        if (format.name().compare(name, Qt::CaseInsensitive) == 0)
            return format;
    }
    QStringList names;
    for (const ExportFormat &format : all())
        names.append(format.name());
    throw LecternError(QStringLiteral("Unknown audio format \"%1\" (one of %2)").arg(name, names.join(QStringLiteral(", "))));
}

QList<ExportFormat> ExportFormat::all()
{
    return {Mp3, OggVorbis, Opus, Flac, Wav, M4b, M4a, Epub};
}

QString ExportFormat::name() const
{
    switch (m_id) {
    case Mp3: return QStringLiteral("mp3");
    case OggVorbis: return QStringLiteral("ogg");
    case Opus: return QStringLiteral("opus");
    case Flac: return QStringLiteral("flac");
    case Wav: return QStringLiteral("wav");
    case M4b: return QStringLiteral("m4b");
    case M4a: return QStringLiteral("m4a");
    case Epub: return QStringLiteral("epub");
    }
    // Every Id is handled by a case above.
    Q_UNREACHABLE();
}

QString ExportFormat::displayName() const
{
    switch (m_id) {
    case Mp3: return QStringLiteral("MP3");
    case OggVorbis: return QStringLiteral("Ogg Vorbis");
    case Opus: return QStringLiteral("Opus");
    case Flac: return QStringLiteral("FLAC");
    case Wav: return QStringLiteral("WAV");
    case M4b: return QStringLiteral("M4B (AAC)");
    case M4a: return QStringLiteral("M4A (AAC)");
    case Epub: return QStringLiteral("EPUB 3 with read-along audio");
    }
    Q_UNREACHABLE();
}

QString ExportFormat::extension() const
{
    return name();
}

QString ExportFormat::partExtension() const
{
    // M4B gives "m4a", and every other format gives its own extension.
    return m_id == M4b ? ExportFormat(M4a).extension() : extension();
}

bool ExportFormat::isMpeg4() const
{
    return m_id == M4b || m_id == M4a;
}

int ExportFormat::sndfileFormat() const
{
    switch (m_id) {
    case Mp3:
    // The EPUB case shares MP3's format because its audio is written as MP3 and packed into the
    // book.
    case Epub: return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    case OggVorbis: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case Opus: return SF_FORMAT_OGG | SF_FORMAT_OPUS;
    case Flac: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case Wav: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case M4b:
    case M4a: return 0;
    }
    Q_UNREACHABLE();
}

// Opus accepts only 8, 12, 16, 24 and 48 kHz, so the rate is rounded up to the next of these.
// 22050 gives 24000, 16000 stays 16000, and 44100 gives 48000.
int ExportFormat::fileRate(int sourceRate) const
{
    if (m_id != Opus)
        return sourceRate;
    for (int rate : {8000, 12000, 16000, 24000})
        if (sourceRate <= rate)
            return rate;
    return 48000;
}

bool ExportFormat::isLossy() const
{
    // EPUB, M4B and M4A count as lossy, since they hold MP3 or AAC audio.
    return m_id != Flac && m_id != Wav;
}

bool ExportFormat::carriesChapters() const
{
    return m_id != Wav;
}
