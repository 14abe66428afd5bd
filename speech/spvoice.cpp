/*
 * SpVoice holds a voice, rate, pitch, volume and event interests, and sends each Speak either to a
 * FileRenderer (when an output stream is set) or to a SpeechService route chosen per engine. The
 * first route is the SpeechQueue made in the constructor. An engine that creates a service of its
 * own gets its own route the first time it is used; any other engine shares the queue. Volume and
 * event interests are pushed to the routes as they change, while rate and pitch travel with each
 * Speak. Each route's signals are forwarded as the voice's own.
 */
#include "spvoice.h"

#include "filerenderer.h"
#include "lecternerror.h"
#include "speechqueue.h"
#include "speechrange.h"
#include "speechservice.h"
#include "synthesisthread.h"
#include "texttospeechengine.h"
#include "voicecatalog.h"

#include <algorithm>

namespace {

// "Name=Value;Name=Value" -> pairs.
QList<QPair<QString, QString>> parseAttributes(const QString &attributes)
{
    QList<QPair<QString, QString>> pairs;
    // Empty items are skipped, so "A=1;;B=2;" gives two pairs; names and values are trimmed, so "
    // Gender = Female " gives ("Gender", "Female").
    const QStringList items = attributes.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals < 0)
            throw LecternError(QStringLiteral("Voice attribute \"%1\" has no value (expected Name=Value)").arg(item));
        pairs.append({item.left(equals).trimmed(), item.mid(equals + 1).trimmed()});
    }
    return pairs;
}

int matches(const SpObjectToken &token, const QList<QPair<QString, QString>> &attributes)
{
    // Counts the pairs whose value equals the token's attribute of that name, ignoring case; a
    // pair listed twice counts twice.
    return int(std::count_if(attributes.cbegin(), attributes.cend(), [&token](const auto &attribute) {
        return token.GetAttribute(attribute.first).compare(attribute.second, Qt::CaseInsensitive) == 0;
    }));
}

// The engines' voices; throws when no engine could start.
VoiceCatalog &catalogWithVoices()
{
    VoiceCatalog &catalog = VoiceCatalog::instance();
    // Throws only when there are no voices and a start error was recorded; an empty list with no
    // error is returned, and the constructor then keeps no voice.
    if (catalog.voices().isEmpty() && !catalog.startError().isEmpty())
        throw LecternError(catalog.startError());
    return catalog;
}

} // namespace

SpVoice::SpVoice(QObject *parent)
    : QObject(parent)
{
    VoiceCatalog &catalog = catalogWithVoices();
    const SpObjectTokens voices = catalog.voices();
    const std::shared_ptr<SynthesisThread> thread = SynthesisThread::acquire();
    // The queue is adopted before any other route, so m_routes.front() is always the queue, the
    // fallback that routeFor uses.
    adopt(std::make_unique<SpeechQueue>(thread));
    m_renderer = std::make_unique<FileRenderer>(thread);
    // Prefers the first en-US voice in catalog order, else the first voice; with none, m_voice
    // stays empty and Speak throws.
    const auto american = std::find_if(voices.cbegin(), voices.cend(), [](const SpObjectTokenPtr &token) {
        return token->GetAttribute(QStringLiteral("Language")) == QLatin1String("en-US");
    });
    if (american != voices.cend())
        m_voice = *american;
    else if (!voices.isEmpty())
        m_voice = voices.first();

    connect(m_renderer.get(), &FileRenderer::RenderProgress, this, &SpVoice::RenderProgress);
    // Queued, so VoicesChanged is emitted later from the event loop of this object's thread, not
    // inside the catalog's own emission.
    connect(&catalog, &VoiceCatalog::voicesAdded, this, &SpVoice::VoicesChanged, Qt::QueuedConnection);
}

SpVoice::~SpVoice() = default;

void SpVoice::prepareEngine()
{
    // Called only for the effect of setting up the catalog ahead of the first voice.
    VoiceCatalog::instance();
}

void SpVoice::prepareFileEngines()
{
    VoiceCatalog::instance(VoiceCatalog::Engines::FileRendering);
}

int SpVoice::EventInterests() const
{
    return m_eventInterests;
}

void SpVoice::setEventInterests(int interests)
{
    m_eventInterests = interests;
    // Routes adopted later get the current interests in adopt().
    for (const auto &route : m_routes)
        route->setEventInterests(interests);
}

SpObjectTokens SpVoice::GetVoices(const QString &requiredAttributes, const QString &optionalAttributes) const
{
    const auto required = parseAttributes(requiredAttributes);
    const auto optional = parseAttributes(optionalAttributes);
    SpObjectTokens voices;
    for (const SpObjectTokenPtr &token : VoiceCatalog::instance().voices()) {
        // A voice qualifies only when every required pair matches; with no required attributes the
        // count needed is 0, so every voice qualifies.
        if (matches(*token, required) == required.size())
            voices.append(token);
    }
    // Voices that match more of the optional attributes come first.
    std::stable_sort(voices.begin(), voices.end(), [&optional](const SpObjectTokenPtr &a, const SpObjectTokenPtr &b) {
        return matches(*a, optional) > matches(*b, optional);
    });
    return voices;
}

SpObjectTokenPtr SpVoice::Voice() const
{
    return m_voice;
}

void SpVoice::setVoice(const SpObjectTokenPtr &token)
{
    if (!token)
        throw LecternError(QStringLiteral("No voice token was given"));
    const SpObjectTokens voices = VoiceCatalog::instance().voices();
    const auto known = std::find_if(voices.cbegin(), voices.cend(),
                                    [&token](const SpObjectTokenPtr &voice) { return voice->Id() == token->Id(); });
    if (known == voices.cend())
        throw LecternError(QStringLiteral("Unknown voice token \"%1\": no installed voice has that Id").arg(token->Id()));
    m_voice = *known;
}

int SpVoice::Rate() const
{
    return m_rate;
}

void SpVoice::setRate(int rate)
{
    m_rate = SpeechRange::Rate.checked(rate);
}

int SpVoice::Volume() const
{
    return m_volume;
}

void SpVoice::setVolume(int volume)
{
    m_volume = SpeechRange::Volume.checked(volume);
    for (const auto &route : m_routes)
        route->setVolume(volume);
}

int SpVoice::Pitch() const
{
    return m_pitch;
}

void SpVoice::setPitch(int pitch)
{
    m_pitch = SpeechRange::Pitch.checked(pitch);
}

int SpVoice::Speak(const QString &text, int flags)
{
    // Any bit other than SVSFlagsAsync throws, so 0 and SVSFlagsAsync are the only accepted
    // values.
    if (flags & ~SVSFlagsAsync)
        throw LecternError(QStringLiteral("Unsupported speak flags %1: only 0 and 1 (asynchronous) are available").arg(flags));
    if (!m_voice)
        throw LecternError(QStringLiteral("No voice is installed"));
    // A stream that is set but closed is refused before any text is handed over.
    if (m_outputStream && !m_outputStream->isOpen())
        throw LecternError(QStringLiteral("The audio output stream is not open"));

    TextToSpeechEngine *engine = VoiceCatalog::instance().engineFor(*m_voice);
    if (!engine)
        throw LecternError(QStringLiteral("No engine speaks the voice \"%1\"").arg(m_voice->Id()));
    const SynthesisSettings settings{m_voice->engineIdentifier(), m_rate, m_pitch};
    // The counter only moves once the text has been handed over, so a throw from render, routeFor
    // or speak does not use up a number.
    const int streamNumber = m_lastStreamNumber + 1;
    if (m_outputStream) {
        // Volume goes to the renderer as a fraction: 100 becomes 1.0, 50 becomes 0.5. File output
        // returns at once, whatever the flags.
        m_renderer->render(streamNumber, *engine, text, settings, m_volume / 100.0, m_outputStream);
        m_lastStreamNumber = streamNumber;
        return streamNumber;
    }
    SpeechService &route = routeFor(*engine);
    route.speak(streamNumber, *engine, text, settings);
    m_lastStreamNumber = streamNumber;
    // Without the async flag, Speak blocks until its route reports this stream number as spoken.
    if (!(flags & SVSFlagsAsync))
        route.waitUntilSpoken(streamNumber);
    return streamNumber;
}

void SpVoice::Pause()
{
    for (const auto &route : m_routes)
        route->pause();
}

void SpVoice::Resume()
{
    for (const auto &route : m_routes)
        route->resume();
}

int SpVoice::Skip(const QString &type, int count)
{
    if (type.compare(QLatin1String("Sentence"), Qt::CaseInsensitive) != 0)
        throw LecternError(QStringLiteral("Cannot skip \"%1\": only \"Sentence\" can be skipped").arg(type));
    if (count < 0)
        throw LecternError(QStringLiteral("Cannot skip back %1 sentences: only skipping forward is available").arg(-count));
    // A service's text first, as the one being heard when both have texts.
    for (auto route = m_routes.crbegin(); route != m_routes.crend(); ++route) {
        if ((*route)->isBusy())
            return (*route)->skipSentences(count);
    }
    return 0;
}

bool SpVoice::AllowAudioOutputFormatChangesOnNextSet() const
{
    return m_allowFormatChanges;
}

void SpVoice::setAllowAudioOutputFormatChangesOnNextSet(bool allow)
{
    // Output streams always keep their own format; the engine's audio is converted to it.
    m_allowFormatChanges = allow;
}

SpFileStream *SpVoice::AudioOutputStream() const
{
    return m_outputStream;
}

void SpVoice::setAudioOutputStream(SpFileStream *stream)
{
    m_outputStream = stream;
}

SpeechService &SpVoice::routeFor(TextToSpeechEngine &engine)
{
    // A miss gives null, so a route is made or chosen once per engine and then cached in
    // m_routeOf.
    if (SpeechService *known = m_routeOf.value(&engine))
        return *known;
    std::unique_ptr<SpeechService> own = engine.createService();
    // An engine that returns no service shares the queue.
    SpeechService *route = own ? adopt(std::move(own)) : m_routes.front().get();
    m_routeOf.insert(&engine, route);
    return *route;
}

SpeechService *SpVoice::adopt(std::unique_ptr<SpeechService> route)
{
    // A new route starts with the voice's current interests and volume and with all its signals
    // forwarded, matching routes made earlier.
    route->setEventInterests(m_eventInterests);
    route->setVolume(m_volume);
    connect(route.get(), &SpeechService::StartStream, this, &SpVoice::StartStream);
    connect(route.get(), &SpeechService::EndStream, this, &SpVoice::EndStream);
    connect(route.get(), &SpeechService::Word, this, &SpVoice::Word);
    connect(route.get(), &SpeechService::Sentence, this, &SpVoice::Sentence);
    connect(route.get(), &SpeechService::Phoneme, this, &SpVoice::Phoneme);
    connect(route.get(), &SpeechService::Viseme, this, &SpVoice::Viseme);
    connect(route.get(), &SpeechService::AudioLevel, this, &SpVoice::AudioLevel);
    connect(route.get(), &SpeechService::playbackFailed, this, &SpVoice::PlaybackFailed);
    // Moving the unique_ptr keeps the route's address, so the pointer returned here and cached by
    // routeFor stays the route m_routes owns.
    m_routes.push_back(std::move(route));
    return m_routes.back().get();
}
