#pragma once

#include "audiotags.h"
#include "chapter.h"
#include "audiorenderer.h"
#include "exportoptions.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class AudioRenderer;
class LanguageRenderers;
class StagedFile;

// Exports a text as audio files with their tags, chapter marks and subtitles, rendered
// by a voice on the calling thread and encoded as the audio comes, so that memory stays
// small whatever the length. Every file goes in place at the end, together: an export
// that fails or is cancelled leaves no file and replaces none.
class AudioExporter
{
public:
    AudioExporter(const AudioRenderer &renderer, const ExportOptions &options);
    ~AudioExporter();

    // Called on the exporting thread with 0..100 whenever the percentage grows.
    void setProgressHandler(std::function<void(int)> progress);
    // Each language of the text read by its own voice, the renderer's reading the main
    // language; nullptr (as by default): the renderer reads everything.
    void setLanguageRenderers(const LanguageRenderers *renderers);
    // From any thread: the export stops soon and fails, leaving nothing.
    void cancel();

    // Exports into `output`: the audio file, or with splitChapters the folder for the
    // chapters' files (made when missing). Subtitles go beside each audio file, named
    // after it. Returns the files written; throws LecternError with the cause.
    QStringList exportDocument(const ExportDocument &document, const QString &output);
    // The seconds of audio the last export produced.
    double seconds() const { return m_seconds; }

    // `title` as a file's name, without its extension; empty when nothing of it can be.
    static QString fileNameOf(const QString &title);

private:
    class Output;

    void exportOneFile(const ExportDocument &document, const Chapters &chapters, const QString &fileName);
    void exportSplit(const ExportDocument &document, const Chapters &chapters, const QString &folder);
    static QString existingFolderAbove(const QString &folder);
    static int outsideReplacements(int cut, const QList<SpeechMarkup::Replacement> &replacements);
    // Renders `chapters` into one audio file (and its subtitles) with `tags` and, where
    // there are several, the marks of the chapters in it.
    void renderFile(const ExportDocument &document, const Chapters &chapters, const QString &fileName, const AudioTags &tags);
    // Renders `chapters` of the document's text one after another into `output`; returns
    // their marks.
    QList<AudioTags::Mark> render(const ExportDocument &document, const Chapters &chapters, Output &output);
    void exportBook(const ExportDocument &document, const QString &fileName);
    // The parts of `chapter` in one language each, with their renderers.
    QList<QPair<LanguageRun, const AudioRenderer *>> partsOf(const ExportDocument &document, const Chapter &chapter) const;
    void renderPart(const ExportDocument &document, const LanguageRun &part, const AudioRenderer &voice, Output &output) const;
    static AudioRenderer rendererAt(const SpeechMarkup &markup, int position, const AudioRenderer &voice);
    AudioTags tagsFor(const ExportDocument &document) const;
    QString bookLanguage() const;
    void reportProgress(int position, int total);

    const AudioRenderer &m_renderer;
    const LanguageRenderers *m_languages = nullptr;
    ExportOptions m_options;
    std::function<void(int)> m_progress;
    int m_percent = -1;
    std::atomic_bool m_cancelled = false;
    double m_seconds = 0;
    std::vector<std::unique_ptr<StagedFile>> m_staged;
    // The chapters' folder while it is yet to be made: it is made as the files go in
    // place, staged meanwhile in the nearest folder above it, so that an export that
    // does not end leaves no folder either.
    QString m_folderToMake;
    QString m_stagingFolder;
};
