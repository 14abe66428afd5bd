#pragma once

#include "chapter.h"
#include "sentencecue.h"
#include "speechmarkup.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

struct ExportDocument;
class StagedFile;

// An EPUB 3 book whose text is highlighted sentence by sentence as its audio plays (media
// overlays): a book's own content documents, or pages made of any document's text, each
// with the audio of its chapter. Paths from a book are names inside the zip, never paths
// of the file system.
class ReadAlongBook
{
public:
    // The audio of a chapter: the MP3 file it is in, its length and its sentences.
    struct ChapterAudio
    {
        QString file;
        qint64 durationMs = 0;
        QList<SentenceCue> cues;
    };

    // The pages of `document`'s chapters; `language` (as "en") is the book's.
    static ReadAlongBook fromDocument(const ExportDocument &document, const QString &language);
    // The EPUB `fileName`'s own content documents, those of its reading order with words to
    // read. Throws LecternError naming the book and the cause.
    static ReadAlongBook fromEpub(const QString &fileName);

    // What the voice reads, and of it each content document's part as a chapter.
    const QString &text() const { return m_text; }
    Chapters chapters() const;
    // How a speech document's text is to be spoken, at its places in text().
    const SpeechMarkup &speech() const { return m_speech; }

    // Writes the book, with `audio` for each chapter, into `file`; throws LecternError.
    void write(const StagedFile &file, const QList<ChapterAudio> &audio) const;

private:
    struct Page
    {
        QString path; // inside the zip
        QString id;   // in the manifest
        QByteArray xhtml;
        Chapter chapter;
    };

    ReadAlongBook() = default;
    void addPage(const QString &path, const QString &id, const QByteArray &xhtml, const QString &title, const QString &spoken);
    // A name for a new file or id, `wanted` or, where that is taken, one after it.
    static QString unused(const QString &wanted, const QSet<QString> &taken);

    QString m_book; // the EPUB read, if any
    QString m_packagePath;
    QByteArray m_package; // the book's, or empty for a made one
    QString m_title;
    QString m_language;
    QByteArray m_cover;
    QList<Page> m_pages;
    QString m_text;
    SpeechMarkup m_speech;
    QSet<QString> m_names; // of the book's files
    bool m_hasNavigation = false;
};
