#pragma once

#include "chapter.h"
#include "exportformat.h"
#include "subtitleformat.h"

#include <QString>
#include <QStringList>

// How a text is exported.
struct ExportOptions
{
    ExportFormat format = ExportFormat::Mp3;
    int quality = 5; // 0 (smallest) .. 10 (best), for the lossy formats
    SubtitleFormat subtitles = SubtitleFormat::None;
    // One file a chapter ("NN - Title.ext") in place of one file with chapter marks.
    bool splitChapters = false;
    QString album; // empty: the title
};

// What is exported: the text, its title (empty: its first words) and its chapters: the
// document's own where it has them (a book's), else split at its headings' lines.
struct ExportDocument
{
    QString text;
    QString title;
    QStringList headings;
    Chapters chapters = {};
};
