#pragma once

#include "inifile.h"
#include "textsnapshot.h"

#include <optional>

// Where reading stopped, kept in config.dat's [Places] section: one place for each file
// opened from disk, by its path, and one for the last text that came from no file. A
// place holds for the text it was kept for only, recognised by a digest of it.
class ReadingPlaces
{
public:
    explicit ReadingPlaces(const QString &configFileName);

    // The position kept for `text`, opened from `file` (empty for a text from no file).
    std::optional<int> find(const QString &file, const TextSnapshot &text) const;
    // Throws LecternError when config.dat cannot be written.
    void remember(const QString &file, const TextSnapshot &text, int position);
    void forget(const QString &file);

private:
    static QString key(const QString &file);

    IniFile m_file;
};
