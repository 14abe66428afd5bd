#pragma once

#include <QList>
#include <QString>

// A part of a text exported as a chapter: its title and the range [start, end) of the text.
struct Chapter
{
    QString title;
    int start = 0;
    int end = 0;
};

using Chapters = QList<Chapter>;
