/*
 * Builds the process-wide voice list. Engines passed to startWith() are used if there are any, and
 * the installed ones otherwise. Each engine's voices that are known at once are added in engine
 * order. Each engine is then asked to list more in the background, and addVoices() appends those
 * under the mutex before signalling.
 */
#include "voicecatalog.h"

#include "espeakengine.h"
#include "fliteengine.h"
#include "speechdengine.h"
#include "texttospeechengine.h"
#include "workerengine.h"

#include <QStringList>

namespace {

std::vector<std::unique_ptr<TextToSpeechEngine>> &enginesToStartWith()
{
    static std::vector<std::unique_ptr<TextToSpeechEngine>> engines;
    return engines;
}

} // namespace

VoiceCatalog &VoiceCatalog::instance(Engines engines)
{
    // A function-local static is constructed once, even when the first calls come at the same
    // time, so later arguments have no effect.
    static VoiceCatalog catalog(engines);
    return catalog;
}

void VoiceCatalog::startWith(std::vector<std::unique_ptr<TextToSpeechEngine>> engines)
{
    enginesToStartWith() = std::move(engines);
}

VoiceCatalog::VoiceCatalog(Engines engines)
    : m_engines(std::move(enginesToStartWith()))
{
    // Injected engines replace the installed ones entirely; none are started beside them.
    if (m_engines.empty())
        startInstalledEngines(engines);
    for (const auto &engine : m_engines) {
        m_voices += engine->voices();
        // The listing may call back on another thread, which is why addVoices() takes the mutex.
        engine->listVoicesInBackground([this](const SpObjectTokens &voices) { addVoices(voices); });
    }
}

void VoiceCatalog::startInstalledEngines(Engines engines)
{
    // Engines that synthesise here do it in worker processes: a text that crashes the
    // engine library then costs that text only.
    m_engines.push_back(std::make_unique<WorkerEngine>(std::make_unique<EspeakEngine>(), QStringLiteral("espeak-ng")));
    m_engines.push_back(std::make_unique<WorkerEngine>(std::make_unique<FliteEngine>(), QStringLiteral("flite")));
    if (engines == Engines::All)
        m_engines.push_back(std::make_unique<SpeechdEngine>());
}

// The engines go first: one listing in the background finishes before the list goes.
VoiceCatalog::~VoiceCatalog()
{
    m_engines.clear();
}

SpObjectTokens VoiceCatalog::voices() const
{
    QMutexLocker locker(&m_mutex);
    return m_voices;
}

void VoiceCatalog::addVoices(const SpObjectTokens &voices)
{
    if (voices.isEmpty())
        return;
    {
        QMutexLocker locker(&m_mutex);
        m_voices += voices;
    }
    emit voicesAdded();
}

TextToSpeechEngine *VoiceCatalog::engineFor(const SpObjectToken &voice) const
{
    for (const auto &engine : m_engines) {
        // The first engine whose prefix begins the id wins, so prefixes that begin one another
        // make the result depend on engine order.
        if (voice.Id().startsWith(engine->idPrefix()))
            return engine.get();
    }
    return nullptr;
}

QString VoiceCatalog::startError() const
{
    QStringList errors;
    for (const auto &engine : m_engines) {
        if (!engine->startError().isEmpty())
            errors.append(engine->startError());
    }
    // Empty when every engine started; several failures are joined with semicolons, in engine
    // order.
    return errors.join(QLatin1String("; "));
}
