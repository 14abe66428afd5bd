#pragma once

#include "footnotes.h"
#include "languageruns.h"
#include "chapter.h"
#include "pronunciationentry.h"
#include "speechmarkup.h"
#include "exportformat.h"
#include "exportquality.h"
#include "subtitleformat.h"

#include <QString>
#include <QStringList>

// How a text is exported.
struct ExportOptions
{
    ExportFormat format = ExportFormat::Mp3;
    ExportQuality quality = ExportQuality::Medium; // for the lossy formats
    int bitrate = 0; // kb/s of MP3 and Opus files in place of the quality's; 0: none
    SubtitleFormat subtitles = SubtitleFormat::None;
    // One file a chapter ("NN - Title.ext") in place of one file with chapter marks.
    bool splitChapters = false;
    FootnoteReading footnotes = FootnoteReading::AfterParagraph; // a PDF's or a scan's
    QString album; // empty: the title
    QList<PronunciationEntry> pronunciation; // how words are said; subtitles keep the words as written
};

// What is exported: the text, its title (empty: its first words) and its chapters: the
// document's own where it has them (a book's), else split at its headings' lines.
struct ExportDocument
{
    QString text;
    QString title;
    QStringList headings;
    Chapters chapters = {};
    QByteArray cover = {}; // the book's cover picture, as its file holds it; empty: none
    QString book = {}; // the EPUB the text was read from, whose pages a read-along book keeps
    SpeechMarkup speech = {}; // a speech document's pauses and stretches said otherwise
    // The text's languages, as its markup names them or as detected; a run whose language
    // cannot be told has none, and is in the main language.
    QList<LanguageRun> languages = {};
};
