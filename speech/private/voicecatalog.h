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
    // Safe to call first from any thread.
    static VoiceCatalog &instance();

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
    VoiceCatalog();
    ~VoiceCatalog() override;
    void addVoices(const SpObjectTokens &voices);

    std::vector<std::unique_ptr<TextToSpeechEngine>> m_engines;
    mutable QMutex m_mutex;
    SpObjectTokens m_voices;
};
