#pragma once

#include <QString>
#include <QStringList>

// What EPUBCheck finds wrong with the EPUB `file`: its ERROR and FATAL lines; one line
// saying why when it could not run.
QStringList epubcheckErrors(const QString &file);
