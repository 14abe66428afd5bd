#include "voicecatalog.h"

#include "espeakengine.h"
#include "fliteengine.h"
#include "texttospeechengine.h"

#include <QStringList>

const VoiceCatalog &VoiceCatalog::instance()
{
    static const VoiceCatalog catalog;
    return catalog;
}

VoiceCatalog::VoiceCatalog()
{
    m_engines.push_back(std::make_unique<EspeakEngine>());
    m_engines.push_back(std::make_unique<FliteEngine>());
    for (const auto &engine : m_engines)
        m_voices += engine->voices();
}

VoiceCatalog::~VoiceCatalog() = default;

TextToSpeechEngine *VoiceCatalog::engineFor(const SpObjectToken &voice) const
{
    for (const auto &engine : m_engines) {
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
    return errors.join(QLatin1String("; "));
}
