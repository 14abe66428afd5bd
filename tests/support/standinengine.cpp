/*
 * Defines StandInEngine's three fixed voices and its service, and installs it as the voice
 * catalog's only engine. Its synthesize always throws, so speech goes only through the service it
 * creates.
 */
#include "standinengine.h"

#include "lecternerror.h"
#include "standinservice.h"
#include "testenvironment.h"
#include "voicecatalog.h"

void StandInEngine::install()
{
    std::vector<std::unique_ptr<TextToSpeechEngine>> engines;
    // The constructor is private, so make_unique cannot call it; a plain new inside the class can.
    engines.push_back(std::unique_ptr<TextToSpeechEngine>(new StandInEngine));
    VoiceCatalog::startWith(std::move(engines));
}

QString StandInEngine::name() const
{
    return QStringLiteral("Stand-in");
}

SpObjectTokens StandInEngine::voices() const
{
    // Each token's Id is idPrefix() plus the name, so Alice gets "standin:Alice"; the name also
    // fills the last field.
    const auto voice = [this](const QString &name, const QString &gender, const QString &language) {
        return std::make_shared<const SpObjectToken>(idPrefix() + name, QStringLiteral("Stand-in %1").arg(name), name,
                                                     this->name(), QStringLiteral("Adult"), gender, language, name);
    };
    return {voice(QStringLiteral("Alice"), QStringLiteral("Female"), QStringLiteral("en-US")),
            voice(QStringLiteral("Bruno"), QStringLiteral("Male"), QStringLiteral("de")),
            voice(QStringLiteral("Camille"), QStringLiteral("Female"), QStringLiteral("fr-FR"))};
}

QList<StandInEngine::Utterance> &StandInEngine::utterances()
{
    // A function-local static: one list shared by every service in the process, which lasts until
    // a test clears it.
    static QList<Utterance> given;
    return given;
}

QString StandInEngine::idPrefix() const
{
    return QStringLiteral("standin:");
}

std::unique_ptr<SpeechService> StandInEngine::createService()
{
    return std::make_unique<StandInService>(WordMs);
}

int StandInEngine::sampleRate(const QString &) const
{
    return 22050;
}

void StandInEngine::synthesize(const SpeechText &, const SynthesisSettings &, SynthesisOutput &)
{
    throw LecternError(QStringLiteral("The stand-in voices speak only aloud"));
}

void TestEnvironment::useStandInVoices()
{
    StandInEngine::install();
}
