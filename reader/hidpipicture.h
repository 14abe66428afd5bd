#pragma once

#include <QString>

// Finds the sharper version of a picture beside it, by Qt's naming: skin@2x.jpg for
// skin.jpg. Qt's image reader gives a picture so named a device pixel ratio of 2, so it
// is drawn at the size of the plain one.
class HiDpiPicture
{
public:
    // The file to load for `path` on a screen at `devicePixelRatio`: the @2x file where
    // the screen is that sharp and the file is there, else `path`. A plain picture
    // changed well after its @2x was made is the user's own, and is used as it is.
    static QString fileFor(const QString &path, qreal devicePixelRatio);
};
