#pragma once

#include "audiorenderer.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The renderers that read each language of a text into one file: the main voice its own
// language and any the text does not name; another language a voice of it (LanguageVoices)
// that renders at the main voice's sample rate, as one file has one; else the main voice.
class LanguageRenderers
{
public:
    // `mainLanguage`: the language of the text where nothing says (empty: the main voice's).
    LanguageRenderers(const AudioRenderer &main, const QString &mainLanguage, int rate, int volume, int pitch = 0);

    const AudioRenderer &main() const { return m_main; }
    QString mainLanguage() const { return m_mainLanguage; }
    // The renderer of `language` (a BCP 47 tag; empty: the main language).
    const AudioRenderer &forLanguage(const QString &language) const;
    // The languages asked for that no voice could read, the main voice reading them.
    QStringList missing() const { return m_missing; }

private:
    const AudioRenderer &find(const QString &language) const;

    const AudioRenderer &m_main;
    QString m_mainLanguage;
    int m_rate;
    int m_volume;
    int m_pitch;
    mutable std::vector<std::unique_ptr<AudioRenderer>> m_renderers;
    mutable QHash<QString, const AudioRenderer *> m_byLanguage;
    mutable QStringList m_missing;
};
