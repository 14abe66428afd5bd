#pragma once

#include "spobjecttoken.h"

#include <QMutex>
#include <QObject>
#include <memory>
#include <vector>

class TextToSpeechEngine;

// Every engine's voices in one list, in a stable order: espeak-ng's first, in the
// engine's own order, then Flite's, then the desktop speech service's, so that a voice
// keeps its place while nothing is installed or removed. The engines start once per
// process, on first use; the speech service's voices join the list when it has listed
// them, which takes it seconds.
class VoiceCatalog : public QObject
{
    Q_OBJECT

public:
    // Which engines start: all of them, or only those that render into files, for a
    // process that never speaks aloud. The desktop speech service is left out of the
    // latter: it only speaks aloud, and listing its voices takes seconds that the
    // process's end would wait for.
    enum class Engines { All, FileRendering };

    // Safe to call first from any thread. The first call starts the engines `engines`
    // names; later calls return that catalog, whatever they name.
    static VoiceCatalog &instance(Engines engines = Engines::All);
    // Makes the catalog start with `engines` alone, in place of the installed ones: for
    // tests of what drives the voices rather than of the engines. Call before any use.
    static void startWith(std::vector<std::unique_ptr<TextToSpeechEngine>> engines);

    SpObjectTokens voices() const;
    // The engine a voice belongs to; nullptr for a token of no engine here. Engines are
    // used from the voices' threads and the synthesis thread, never two at once.
    TextToSpeechEngine *engineFor(const SpObjectToken &voice) const;
    // Why engines could not start, for when there is no voice at all.
    QString startError() const;

signals:
    // Voices listed late joined the list (raised on the thread that listed them).
    void voicesAdded();

private:
    explicit VoiceCatalog(Engines engines);
    void startInstalledEngines(Engines engines);
    ~VoiceCatalog() override;
    void addVoices(const SpObjectTokens &voices);

    std::vector<std::unique_ptr<TextToSpeechEngine>> m_engines;
    mutable QMutex m_mutex;
    SpObjectTokens m_voices;
};
