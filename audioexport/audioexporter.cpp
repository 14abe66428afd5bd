#include "audioexporter.h"

#include "audioencoder.h"
#include "audiorenderer.h"
#include "chaptersplitter.h"
#include "languagerenderers.h"
#include "lecternerror.h"
#include "readalongbook.h"
#include "speechevent.h"
#include "stagedfile.h"
#include "substitutedoutput.h"
#include "subtitlewriter.h"
#include "synthesisoutput.h"
#include "textsubstitution.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

// Where one file's audio goes while it is rendered: the encoder, the subtitles, the
// progress and the check for cancelling. It follows where the speech is loud, so that
// chapters begin and end, and cues end, where the speech does rather than the text.
class AudioExporter::Output : public SynthesisOutput
{
public:
    Output(AudioExporter &exporter, AudioEncoder &encoder, SentenceCues *subtitles, int textSize, int rate)
        : m_exporter(exporter)
        , m_encoder(encoder)
        , m_subtitles(subtitles)
        , m_textSize(textSize)
        , m_rate(rate)
    {
    }

    // The chapter beginning at text offset `start` is rendered next; its sample timeline
    // starts at the end of the audio so far.
    void startChapter(int start)
    {
        startPart(start);
        m_chapterSample = m_samples;
        m_chapterSpeech = -1;
    }

    void pause(int milliseconds)
    {
        const QList<qint16> silence(qint64(m_rate) * milliseconds / 1000, 0);
        m_encoder.write(silence.constData(), silence.size());
        m_samples += silence.size();
    }

    // The part of the chapter beginning at text offset `start` (a language's, or a
    // stretch between a speech document's pauses) is rendered next: its events count
    // from the end of the audio so far.
    void startPart(int start)
    {
        m_partStart = start;
        m_partSample = m_samples;
    }

    // Where the chapter rendered last begins: just before its first sound, in the pause
    // before it, in milliseconds from the start of the file.
    qint64 chapterStartMs() const
    {
        const qint64 lead = m_rate * LeadMs / 1000;
        const qint64 sample = m_chapterSpeech < 0 ? m_chapterSample : std::max(m_chapterSample, m_chapterSpeech - lead);
        return sample * 1000 / m_rate;
    }

    // Ends the chapter in a pause, adding silence where its speech ends too near the end:
    // a file, or the next chapter, does not begin in the middle of a sound.
    void endChapter()
    {
        const qint64 pause = qint64(m_rate) * PauseMs / 1000;
        const qint64 missing = pause - (m_samples - m_lastLoud - 1);
        if (missing <= 0)
            return;
        const QList<qint16> silence(missing, 0);
        m_encoder.write(silence.constData(), silence.size());
        m_samples += missing;
    }

    qint64 milliseconds() const { return m_samples * 1000 / m_rate; }
    double seconds() const { return double(m_samples) / m_rate; }
    // The end of the last sound, in seconds.
    double speechEnd() const { return double(m_lastLoud + 1) / m_rate; }

    bool deliver(const qint16 *samples, qsizetype count, QList<SpeechEvent> &events) override
    {
        m_encoder.write(samples, count);
        const qint64 first = m_samples;
        m_samples += count;
        qsizetype heard = 0;
        int reached = m_partStart;
        for (const SpeechEvent &event : std::as_const(events)) {
            const qint64 at = m_partSample + event.sample;
            // The sound up to the event, for where the speech before it ended.
            heard = listen(samples, first, heard, qBound(heard, qsizetype(at - first), count));
            const int position = m_partStart + event.position;
            reached = std::max(reached, position);
            if (!m_subtitles)
                continue;
            const double start = double(at) / m_rate;
            if (event.type == SpeechEvent::Sentence)
                m_subtitles->sentence(start, std::min(start, speechEnd()));
            else if (event.type == SpeechEvent::Word)
                m_subtitles->word(start, position, event.length);
        }
        listen(samples, first, heard, count);
        m_exporter.reportProgress(reached, m_textSize);
        return !m_exporter.m_cancelled;
    }

private:
    // Below this a sample is silence: some 42 dB under full scale, well under any speech.
    static constexpr int Loud = 256;
    // How long before a chapter's first sound its mark goes, and the least pause after its last.
    static constexpr int LeadMs = 30;
    static constexpr int PauseMs = 300;

    // Takes note of the loud samples among [from, to) of those starting at sample `first`;
    // returns `to`.
    qsizetype listen(const qint16 *samples, qint64 first, qsizetype from, qsizetype to)
    {
        for (qsizetype i = from; i < to; ++i) {
            if (std::abs(samples[i]) < Loud)
                continue;
            m_lastLoud = first + i;
            if (m_chapterSpeech < 0)
                m_chapterSpeech = m_lastLoud;
        }
        return to;
    }

    AudioExporter &m_exporter;
    AudioEncoder &m_encoder;
    SentenceCues *m_subtitles;
    int m_textSize;
    int m_rate;
    int m_partStart = 0;
    qint64 m_partSample = 0;
    qint64 m_chapterSample = 0;
    qint64 m_chapterSpeech = -1; // the chapter's first loud sample
    qint64 m_lastLoud = -1;
    qint64 m_samples = 0;
};

// No slashes or control characters.
QString AudioExporter::fileNameOf(const QString &title)
{
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]+"));
    QString part = QString(title).replace(unsafe, QStringLiteral(" ")).simplified();
    // No hidden files, and no "..ext" after a title's full stop.
    while (part.startsWith(QLatin1Char('.')))
        part.remove(0, 1);
    while (part.endsWith(QLatin1Char('.')))
        part.chop(1);
    return part;
}

AudioExporter::AudioExporter(const AudioRenderer &renderer, const ExportOptions &options)
    : m_renderer(renderer)
    , m_options(options)
{
}

AudioExporter::~AudioExporter() = default;

void AudioExporter::setLanguageRenderers(const LanguageRenderers *renderers)
{
    m_languages = renderers;
}

void AudioExporter::setProgressHandler(std::function<void(int)> progress)
{
    m_progress = std::move(progress);
}

void AudioExporter::cancel()
{
    m_cancelled = true;
}

QStringList AudioExporter::exportDocument(const ExportDocument &document, const QString &output)
{
    m_staged.clear();
    m_folderToMake.clear();
    m_stagingFolder.clear();
    m_seconds = 0;
    m_percent = -1;
    if (document.text.trimmed().isEmpty())
        throw LecternError(QStringLiteral("There is no text to export"));
    const Chapters chapters = document.chapters.isEmpty() ? ChapterSplitter::split(document.text, document.headings)
                                                          : document.chapters;
    try {
        if (m_options.format.isBook())
            exportBook(document, output);
        else if (m_options.splitChapters)
            exportSplit(document, chapters, output);
        else
            exportOneFile(document, chapters, output);
        if (!m_folderToMake.isEmpty() && !QDir().mkpath(m_folderToMake))
            throw LecternError(QStringLiteral("Cannot make the folder %1").arg(m_folderToMake));
        // The files go in place one after another: what would stop one is found before any goes.
        for (const auto &staged : m_staged) {
            if (QFileInfo(staged->fileName()).isDir())
                throw LecternError(QStringLiteral("Cannot save the file %1: a folder of that name is in the way").arg(staged->fileName()));
            staged->sync();
        }
    } catch (...) {
        m_staged.clear();
        throw;
    }
    QStringList written;
    for (const auto &staged : m_staged) {
        staged->commit();
        written.append(staged->fileName());
    }
    m_staged.clear();
    return written;
}

void AudioExporter::exportOneFile(const ExportDocument &document, const Chapters &chapters, const QString &fileName)
{
    renderFile(document, chapters, fileName, tagsFor(document));
}

void AudioExporter::exportSplit(const ExportDocument &document, const Chapters &chapters, const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        m_stagingFolder = existingFolderAbove(folder);
        if (m_stagingFolder.isEmpty())
            throw LecternError(QStringLiteral("Cannot make the folder %1").arg(folder));
        m_folderToMake = folder;
    }
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        const Chapter &chapter = chapters.at(i);
        const QString part = fileNameOf(chapter.title);
        const QString name = QStringLiteral("%1 - %2.%3")
                                 .arg(i + 1, 2, 10, QLatin1Char('0'))
                                 .arg(part.isEmpty() ? QStringLiteral("Chapter") : part, m_options.format.partExtension());
        AudioTags tags = tagsFor(document);
        tags.title = chapter.title;
        tags.track = int(i + 1);
        tags.trackCount = int(chapters.size());
        renderFile(document, {chapter}, dir.filePath(name), tags);
    }
}

// The nearest folder that `folder` would be made in; empty when a file stands in the way.
QString AudioExporter::existingFolderAbove(const QString &folder)
{
    QFileInfo info(QFileInfo(folder).absoluteFilePath());
    while (!info.exists())
        info = QFileInfo(info.absolutePath());
    return info.isDir() ? info.absoluteFilePath() : QString();
}

// A replacement is said whole, so a cut inside one moves to its end.
int AudioExporter::outsideReplacements(int cut, const QList<SpeechMarkup::Replacement> &replacements)
{
    for (const SpeechMarkup::Replacement &replacement : replacements) {
        if (replacement.start < cut && cut < replacement.end)
            return replacement.end;
    }
    return cut;
}

// A speech document's pauses and changes of voice cut a part of a chapter (in one language)
// into pieces, each rendered by the part's voice as the markup has it speak, the pauses
// silence between them. The pronunciation list and the document's own replacements apply;
// a replacement reaching over a cut is said in the voice where it starts.
void AudioExporter::renderPart(const ExportDocument &document, const LanguageRun &part, const AudioRenderer &voice,
                               Output &output) const
{
    const QString text = document.text.mid(part.start, part.end - part.start);
    const int length = int(text.size());
    const SpeechMarkup markup = document.speech.within(part.start, part.end);
    QList<int> cuts{length};
    for (const SpeechMarkup::Pause &pause : markup.pauses)
        cuts.append(pause.position);
    for (const SpeechMarkup::Prosody &stretch : markup.prosody)
        cuts << stretch.start << stretch.end;
    for (int &cut : cuts)
        cut = outsideReplacements(cut, markup.replacements);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    qsizetype nextPause = 0;
    int start = 0;
    for (int end : std::as_const(cuts)) {
        end = std::clamp(end, start, length);
        const QString piece = text.mid(start, end - start);
        if (!piece.trimmed().isEmpty()) {
            output.startPart(part.start + start);
            const TextSubstitution spoken(piece, m_options.pronunciation, false, {}, markup.within(start, end).replacements);
            SubstitutedOutput written(output, spoken);
            rendererAt(markup, start, voice).render(spoken.spokenText(), written);
            if (m_cancelled)
                return;
        }
        // A pause inside a replacement is heard after it.
        for (; nextPause < markup.pauses.size() && markup.pauses.at(nextPause).position <= end; ++nextPause)
            output.pause(markup.pauses.at(nextPause).milliseconds);
        start = end;
    }
}

// `voice` as the markup has it speak at `position`.
AudioRenderer AudioExporter::rendererAt(const SpeechMarkup &markup, int position, const AudioRenderer &voice)
{
    for (const SpeechMarkup::Prosody &stretch : markup.prosody) {
        if (stretch.start <= position && position < stretch.end)
            return voice.adjusted(stretch.rateSteps, stretch.pitchSteps, stretch.volume);
    }
    return voice;
}

void AudioExporter::renderFile(const ExportDocument &document, const Chapters &chapters, const QString &fileName, const AudioTags &tags)
{
    m_staged.push_back(std::make_unique<StagedFile>(fileName, m_stagingFolder));
    const StagedFile &audio = *m_staged.back();
    std::unique_ptr<SubtitleWriter> subtitles;
    if (m_options.subtitles != SubtitleFormat::None) {
        const QFileInfo info(fileName);
        const QString subtitleName = info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.')
                                     + subtitleExtension(m_options.subtitles);
        m_staged.push_back(std::make_unique<StagedFile>(subtitleName, m_stagingFolder));
        subtitles = std::make_unique<SubtitleWriter>(*m_staged.back(), m_options.subtitles, document.text);
        if (m_languages)
            subtitles->setLanguages(document.languages, m_languages->mainLanguage());
    }
    const std::unique_ptr<AudioEncoder> encoder = AudioEncoder::create(audio, m_options, m_renderer.sampleRate(), tags);
    Output output(*this, *encoder, subtitles.get(), int(document.text.size()), m_renderer.sampleRate());
    const QList<AudioTags::Mark> marks = render(document, chapters, output);
    // A single chapter is no division of the text.
    encoder->finish(marks.size() > 1 && m_options.format.carriesChapters() ? marks : QList<AudioTags::Mark>());
    if (subtitles)
        subtitles->close(output.speechEnd());
    m_seconds += output.seconds();
}

QList<AudioTags::Mark> AudioExporter::render(const ExportDocument &document, const Chapters &chapters, Output &output)
{
    QList<AudioTags::Mark> marks;
    for (const Chapter &chapter : chapters) {
        output.startChapter(chapter.start);
        for (const auto &[part, voice] : partsOf(document, chapter)) {
            renderPart(document, part, *voice, output);
            if (m_cancelled)
                throw LecternError(QStringLiteral("The export was cancelled"));
        }
        // Each chapter runs from the pause before its speech to the one before the next's.
        const qint64 startMs = marks.isEmpty() ? 0 : output.chapterStartMs();
        if (!marks.isEmpty())
            marks.last().endMs = startMs;
        output.endChapter();
        marks.append({chapter.title, startMs, output.milliseconds()});
    }
    return marks;
}

QList<QPair<LanguageRun, const AudioRenderer *>> AudioExporter::partsOf(const ExportDocument &document, const Chapter &chapter) const
{
    if (!m_languages || document.languages.isEmpty())
        return {{LanguageRun{chapter.start, chapter.end, QString()}, &m_renderer}};
    QList<QPair<LanguageRun, const AudioRenderer *>> parts;
    for (const LanguageRun &run : document.languages) {
        const LanguageRun part{std::max(run.start, chapter.start), std::min(run.end, chapter.end), run.language};
        if (part.start >= part.end)
            continue;
        const AudioRenderer *renderer = &m_languages->forLanguage(run.language);
        if (!parts.isEmpty() && parts.last().second == renderer && parts.last().first.end == part.start)
            parts.last().first.end = part.end;
        else
            parts.append({part, renderer});
    }
    // The runs cover the whole text; were they ever short of it, no word is left out.
    if (parts.isEmpty())
        return {{LanguageRun{chapter.start, chapter.end, QString()}, &m_renderer}};
    parts.first().first.start = chapter.start;
    parts.last().first.end = chapter.end;
    return parts;
}

namespace {

// A chapter's sentences, kept for its media overlay.
class CueList : public SentenceCues
{
public:
    using SentenceCues::SentenceCues;
    QList<SentenceCue> cues;

protected:
    void cue(const SentenceCue &cue) override { cues.append(cue); }
};

} // namespace

// A read-along book: each chapter's audio rendered into an MP3 file of its own, staged
// beside the book and never put in place, then packed into the book with its sentences.
void AudioExporter::exportBook(const ExportDocument &document, const QString &fileName)
{
    const ReadAlongBook book = document.book.isEmpty() ? ReadAlongBook::fromDocument(document, bookLanguage())
                                                       : ReadAlongBook::fromEpub(document.book);
    const ExportDocument spoken{book.text(), document.title, {}, book.chapters(), document.cover, {}, book.speech()};
    ExportOptions audioOptions = m_options;
    audioOptions.format = m_options.format.audioFormat();
    AudioTags tags = tagsFor(document);
    tags.cover = {};
    std::vector<std::unique_ptr<StagedFile>> audioFiles;
    QList<ReadAlongBook::ChapterAudio> audio;
    for (const Chapter &chapter : spoken.chapters) {
        audioFiles.push_back(std::make_unique<StagedFile>(fileName, m_stagingFolder));
        CueList cues(spoken.text);
        const std::unique_ptr<AudioEncoder> encoder = AudioEncoder::create(*audioFiles.back(), audioOptions, m_renderer.sampleRate(), tags);
        Output output(*this, *encoder, &cues, int(spoken.text.size()), m_renderer.sampleRate());
        render(spoken, {chapter}, output);
        encoder->finish({});
        cues.finish(output.speechEnd());
        m_seconds += output.seconds();
        audio.append({audioFiles.back()->stagingName(), output.milliseconds(), cues.cues});
    }
    m_staged.push_back(std::make_unique<StagedFile>(fileName, m_stagingFolder));
    book.write(*m_staged.back(), audio);
}

// The language the voice speaks is the book's; "und" (undetermined) for a voice that names none.
QString AudioExporter::bookLanguage() const
{
    const QString language = m_renderer.voice()->GetAttribute(QStringLiteral("Language"));
    return language.isEmpty() ? QStringLiteral("und") : language;
}

AudioTags AudioExporter::tagsFor(const ExportDocument &document) const
{
    AudioTags tags;
    tags.title = document.title.isEmpty() ? ChapterSplitter::titleOf(document.text) : document.title;
    tags.artist = m_renderer.voice()->GetDescription();
    tags.album = m_options.album.isEmpty() ? tags.title : m_options.album;
    tags.cover = CoverPicture::of(document.cover);
    return tags;
}

void AudioExporter::reportProgress(int position, int total)
{
    const int percent = total > 0 ? int(qint64(position) * 100 / total) : 100;
    if (percent > m_percent) {
        m_percent = percent;
        if (m_progress)
            m_progress(percent);
    }
}
