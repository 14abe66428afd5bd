#include "fuzzsupport.h"
#include "workermessages.h"

// What the speech worker sends back: a worker that a text has taken over may send
// anything, and the reader must neither crash nor take a broken message for a whole one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray payload = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<qint16> samples;
    QList<SpeechEvent> events;
    if (WorkerMessages::readAudio(payload, samples, events)) {
        const QByteArray again = WorkerMessages::audio(samples.constData(), samples.size(), events);
        QList<qint16> samplesAgain;
        QList<SpeechEvent> eventsAgain;
        require(WorkerMessages::readAudio(again, samplesAgain, eventsAgain) && samplesAgain == samples
                    && eventsAgain.size() == events.size(),
                "audio that was read is written back the same");
        for (const SpeechEvent &event : std::as_const(events))
            require(event.type >= SpeechEvent::Sentence && event.type <= SpeechEvent::Phoneme, "an event has a known type");
    }
    QString error;
    (void)WorkerMessages::readDone(payload, error);
    QString text;
    SynthesisSettings settings;
    (void)WorkerMessages::readRequest(payload, text, settings);
    return 0;
}
