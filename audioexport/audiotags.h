#pragma once

#include "coverpicture.h"

#include <QList>
#include <QString>

// What an exported file says about itself, its cover and its chapter marks.
struct AudioTags
{
    struct Mark
    {
        QString title;
        qint64 startMs = 0;
        qint64 endMs = 0;
    };

    QString title;
    QString artist;
    QString album;
    int track = 0;      // 0: not one of several files
    int trackCount = 0;
    QList<Mark> chapters;
    CoverPicture cover;
};
