#include "filerenderer.h"

#include "filerenderjob.h"
#include "lecternerror.h"
#include "spfilestream.h"
#include "synthesisthread.h"
#include "texttospeechengine.h"

#include <QEventLoop>
#include <QSemaphore>

namespace {
constexpr int WaveRate = 44100;
}

FileRenderer::FileRenderer(std::shared_ptr<SynthesisThread> thread, QObject *parent)
    : QObject(parent)
    , m_thread(std::move(thread))
{
}

void FileRenderer::render(int streamNumber, TextToSpeechEngine &engine, const QString &text,
                          const SynthesisSettings &settings, double gain, SpFileStream *stream)
{
    if (!engine.synthesisesAudio()) {
        stream->abandon();
        throw LecternError(QStringLiteral("This voice can only speak aloud; pick an espeak-ng or Flite voice to save to MP3"));
    }
    auto job = std::make_shared<FileRenderJob>(engine, text, settings, gain, stream, WaveRate);
    auto finished = std::make_shared<QSemaphore>();
    QEventLoop loop;
    job->setNotifiers(
        [this, streamNumber](int percent) {
            QMetaObject::invokeMethod(this, [this, streamNumber, percent] { emit RenderProgress(streamNumber, percent); },
                                      Qt::QueuedConnection);
        },
        [&loop, finished] {
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            finished->release();
        });
    m_thread->submit(job);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished->tryAcquire()) {
        // Either the job is just reporting its end, or the program is quitting, which ends
        // every event loop: a job still running stops here and fails. Either way it is over
        // before the loop it reports to is gone.
        job->cancel();
        finished->acquire();
    }
    if (const QString error = job->error(); !error.isEmpty())
        throw LecternError(error);
}
