#pragma once

#include <QObject>
#include <memory>

class SpFileStream;
class SynthesisThread;
class TextToSpeechEngine;
struct SynthesisSettings;

// Renders texts into wave file streams on the synthesis thread, as fast as the engine
// goes, while the caller's event loop keeps the windows painted.
class FileRenderer : public QObject
{
    Q_OBJECT

public:
    explicit FileRenderer(std::shared_ptr<SynthesisThread> thread, QObject *parent = nullptr);

    // Renders the whole text into `stream` before it returns; throws LecternError on
    // failure, and for a voice that only speaks aloud. User input waits until the end.
    void render(int streamNumber, TextToSpeechEngine &engine, const QString &text, const SynthesisSettings &settings,
                double gain, SpFileStream *stream);

signals:
    // The percentage of the text rendered so far.
    void RenderProgress(int streamNumber, int percent);

private:
    std::shared_ptr<SynthesisThread> m_thread;
};
