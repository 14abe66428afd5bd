#include "speechdservice.h"

#include "lecternerror.h"
#include "speechenums.h"
#include "speechrange.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// About a minute of speech: small enough for the service to take in and drop at once.
constexpr int PieceCharacters = 1000;

// libspeechd's notifications, on its own thread.
void onBegin(size_t messageId, size_t, SPDNotificationType)
{
    SpeechdMessages::notify(messageId, {SpeechdMessages::Notification::Begin, {}});
}

void onEnd(size_t messageId, size_t, SPDNotificationType)
{
    SpeechdMessages::notify(messageId, {SpeechdMessages::Notification::End, {}});
}

void onCancel(size_t messageId, size_t, SPDNotificationType)
{
    SpeechdMessages::notify(messageId, {SpeechdMessages::Notification::Cancel, {}});
}

void onMark(size_t messageId, size_t, SPDNotificationType, char *mark)
{
    SpeechdMessages::notify(messageId, {SpeechdMessages::Notification::Mark, QString::fromUtf8(mark)});
}

bool isWord(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

QList<SpeechText::Range> wordsOf(const QString &text)
{
    QList<SpeechText::Range> words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        if (isWord(QStringView(text).mid(start, end - start)))
            words.append({int(start), int(end)});
        start = end;
    }
    return words;
}

// Text for SSML: markup escaped, and nothing a speech engine or XML cannot take.
QByteArray escaped(const SpeechText &text, int start, int end)
{
    return text.engineText(start, end)
        .replace('&', "&amp;")
        .replace('<', "&lt;")
        .replace('>', "&gt;");
}

// The service's scales run from -100 to 100.
int serviceScale(const SpeechRange &range, int step)
{
    return range.bounded(step) * 100 / range.maximum();
}

// The service's volume 0 is a module's own full level (the espeak-ng module's 100, where
// its 100 doubles the amplitude and clips): our 100 is that level, as our engines play
// their audio at its own level, and lower volumes scale it down as ours do.
int serviceVolume(int volume)
{
    return SpeechRange::Volume.bounded(volume) - 100;
}

} // namespace

SpeechdService::SpeechdService()
    : m_connection("voice")
{
    SPDConnection *connection = m_connection.get();
    connection->callback_begin = onBegin;
    connection->callback_end = onEnd;
    connection->callback_cancel = onCancel;
    connection->callback_im = onMark;
    spd_set_notification_on(connection, SPDNotification(SPD_BEGIN | SPD_END | SPD_CANCEL | SPD_INDEX_MARKS));
    spd_set_data_mode(connection, SPD_DATA_SSML);
}

SpeechdService::~SpeechdService()
{
    if (m_message)
        spd_cancel(m_connection.get());
    forgetMessage();
}

void SpeechdService::speak(int streamNumber, TextToSpeechEngine &, const QString &text, const SynthesisSettings &settings)
{
    auto utterance = std::make_unique<Utterance>(Utterance{streamNumber, SpeechText(text), settings, {}, {}});
    utterance->sentences = utterance->text.sentences();
    utterance->words = wordsOf(text);
    m_queue.push_back(std::move(utterance));
    m_unfinished.append(streamNumber);
    if (m_current || m_paused)
        return;
    try {
        sayNext();
    } catch (const LecternError &) {
        // The text was never taken: it leaves no trace.
        m_current.reset();
        m_unfinished.removeOne(streamNumber);
        throw;
    }
}

// The service's own pause lets the audio it has handed to the sound server play on: the
// message is cancelled instead, and Resume says the text again from the word heard last.
void SpeechdService::pause()
{
    if (std::exchange(m_paused, true) || !m_message)
        return;
    spd_cancel(m_connection.get());
    forgetMessage();
}

void SpeechdService::resume()
{
    if (!std::exchange(m_paused, false))
        return;
    if (!m_current) {
        sayNext();
        return;
    }
    // The word cut short is said again, but it was raised already.
    const int word = std::max(m_current->wordHeard, 0);
    m_current->resumedAt = m_current->wordHeard;
    const int position = word < m_current->words.size() ? m_current->words.at(word).start : 0;
    const auto sentence = std::find_if(m_current->sentences.cbegin(), m_current->sentences.cend(),
                                       [position](const SpeechText::Range &range) { return range.end > position; });
    sayCurrentFrom(int(sentence - m_current->sentences.cbegin()), position);
}

int SpeechdService::skipSentences(int count)
{
    if (count <= 0)
        return 0;
    if (!m_current && !m_queue.empty()) {
        m_current = std::move(m_queue.front());
        m_queue.pop_front();
    }
    if (!m_current)
        return 0;
    // Every sentence holds a character at least: a count past them all ends everything now.
    qint64 characters = m_current->text.size();
    for (const auto &queued : m_queue)
        characters += queued->text.size();
    if (count > characters) {
        const int left = std::max(0, int(m_current->sentences.size()) - 1 - std::max(m_current->sentenceHeard, 0));
        stopAll();
        return left;
    }
    int target = std::max(m_current->sentenceHeard, 0) + count;
    while (m_current && target >= m_current->sentences.size()) {
        target -= int(m_current->sentences.size());
        finishCurrent();
        if (!m_queue.empty()) {
            m_current = std::move(m_queue.front());
            m_queue.pop_front();
        }
    }
    if (!m_current)
        return count;
    if (m_paused) {
        // Resume goes on from there.
        m_current->wordHeard = firstWordFrom(*m_current, m_current->sentences.at(target).start);
        return count;
    }
    sayCurrentFrom(target);
    return count;
}

int SpeechdService::firstWordFrom(const Utterance &utterance, int position)
{
    const auto word = std::lower_bound(utterance.words.cbegin(), utterance.words.cend(), position,
                                       [](const SpeechText::Range &range, int start) { return range.start < start; });
    return int(word - utterance.words.cbegin());
}

bool SpeechdService::isBusy() const
{
    return m_current || !m_queue.empty();
}

void SpeechdService::sayNext()
{
    if (m_queue.empty())
        return;
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    sayCurrentFrom(0);
}

void SpeechdService::sayCurrentFrom(int sentence, int position)
{
    if (m_message) {
        spd_cancel(m_connection.get());
        forgetMessage();
    }
    applySettings(m_current->settings);
    const int start = position >= 0 ? position : m_current->sentences.value(sentence).start;
    m_current->pieceEnd = pieceEndFrom(*m_current, sentence);
    const QByteArray markup = ssml(*m_current, sentence, m_current->pieceEnd, start);
    const int message = spd_say(m_connection.get(), SPD_TEXT, markup.constData());
    if (message <= 0)
        throw LecternError(QStringLiteral("The speech service (speech-dispatcher) did not take the text"));
    m_message = std::size_t(message);
    SpeechdMessages::claim(m_message, this);
}

int SpeechdService::pieceEndFrom(const Utterance &utterance, int sentence)
{
    const int count = int(utterance.sentences.size());
    if (sentence >= count)
        return count;
    const int limit = utterance.sentences.at(sentence).start + PieceCharacters;
    int end = sentence + 1;
    while (end < count && utterance.sentences.at(end).end <= limit)
        ++end;
    return end;
}

// Each sentence in <s> (espeak-ng drops a mark between sentences otherwise), with one
// mark before each word naming it, and before the sentence's first word the sentence
// too ("s2w7"), since marks side by side lose one another.
QByteArray SpeechdService::ssml(const Utterance &utterance, int fromSentence, int toSentence, int fromPosition)
{
    QByteArray markup("<speak>");
    auto word = utterance.words.cbegin() + firstWordFrom(utterance, fromPosition);
    for (int i = fromSentence; i < toSentence; ++i) {
        const SpeechText::Range sentence = utterance.sentences.at(i);
        int cursor = std::max(sentence.start, fromPosition);
        QByteArray sentenceMark = cursor == sentence.start ? "s" + QByteArray::number(i) : QByteArray();
        markup += "<s>";
        for (; word != utterance.words.cend() && word->start < sentence.end; ++word) {
            markup += escaped(utterance.text, cursor, word->start);
            markup += "<mark name=\"" + std::exchange(sentenceMark, {}) + 'w'
                      + QByteArray::number(word - utterance.words.cbegin()) + "\"/>";
            markup += escaped(utterance.text, word->start, word->end);
            cursor = word->end;
        }
        if (!sentenceMark.isEmpty())
            markup += "<mark name=\"" + sentenceMark + "\"/>";
        markup += escaped(utterance.text, cursor, sentence.end) + "</s>";
    }
    return markup + "</speak>";
}

void SpeechdService::applySettings(const SynthesisSettings &settings)
{
    SPDConnection *connection = m_connection.get();
    const QByteArray module = settings.voice.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray voice = settings.voice.section(QLatin1Char('/'), 1).toUtf8();
    spd_set_output_module(connection, module.constData());
    spd_set_synthesis_voice(connection, voice.constData());
    spd_set_voice_rate(connection, serviceScale(SpeechRange::Rate, settings.rate));
    spd_set_voice_pitch(connection, serviceScale(SpeechRange::Pitch, settings.pitch));
    spd_set_volume(connection, serviceVolume(m_volume));
}

void SpeechdService::handle(std::size_t messageId, const SpeechdMessages::Notification &notification)
{
    if (messageId != m_message || !m_current)
        return;
    switch (notification.kind) {
    case SpeechdMessages::Notification::Begin:
        if (!std::exchange(m_current->started, true) && wants(SVEStartInputStream))
            emit StartStream(m_current->streamNumber);
        return;
    case SpeechdMessages::Notification::Mark:
        raiseMark(notification.mark);
        return;
    case SpeechdMessages::Notification::End:
        pieceEnded();
        return;
    case SpeechdMessages::Notification::Cancel:
        // Dropped by the service itself, for a more urgent message: the text ends here.
        m_current->pieceEnd = int(m_current->sentences.size());
        pieceEnded();
        return;
    }
}

// The message's last notification: the service has forgotten it already.
void SpeechdService::pieceEnded()
{
    m_message = 0;
    try {
        if (m_current->pieceEnd < m_current->sentences.size()) {
            sayCurrentFrom(m_current->pieceEnd);
            return;
        }
        finishCurrent();
        if (!m_paused)
            sayNext();
    } catch (const LecternError &error) {
        failed(error.message());
    }
}

// "s2w7": sentence 2 starts with word 7; "w8": word 8; "s3": sentence 3, with no word.
void SpeechdService::raiseMark(const QString &mark)
{
    static const QRegularExpression pattern(QStringLiteral("^(?:s(\\d+))?(?:w(\\d+))?$"));
    const QRegularExpressionMatch match = pattern.match(mark);
    if (!match.hasMatch())
        return;
    const int stream = m_current->streamNumber;
    if (const int sentence = match.captured(1).isEmpty() ? -1 : match.captured(1).toInt();
        sentence >= 0 && sentence < m_current->sentences.size()) {
        m_current->sentenceHeard = sentence;
        const SpeechText::Range range = m_current->sentences.at(sentence);
        if (wants(SVESentenceBoundary))
            emit Sentence(stream, range.start, range.length());
    }
    if (const int word = match.captured(2).isEmpty() ? -1 : match.captured(2).toInt();
        word >= 0 && word < m_current->words.size()) {
        const bool heardBefore = word == std::exchange(m_current->resumedAt, -1);
        m_current->wordHeard = word;
        const SpeechText::Range range = m_current->words.at(word);
        if (!heardBefore && wants(SVEWordBoundary))
            emit Word(stream, range.start, range.length());
    }
}

// The text leaves the queue: ended if it had started.
void SpeechdService::finishCurrent()
{
    if (m_message) {
        spd_cancel(m_connection.get());
        forgetMessage();
    }
    const std::unique_ptr<Utterance> finished = std::move(m_current);
    m_unfinished.removeOne(finished->streamNumber);
    if (finished->started && wants(SVEEndInputStream))
        emit EndStream(finished->streamNumber);
    emit done(finished->streamNumber);
}

void SpeechdService::forgetMessage()
{
    if (const std::size_t message = std::exchange(m_message, 0))
        SpeechdMessages::release(message);
}

void SpeechdService::stopAll()
{
    if (m_current)
        finishCurrent();
    while (!m_queue.empty()) {
        m_current = std::move(m_queue.front());
        m_queue.pop_front();
        finishCurrent();
    }
}

void SpeechdService::failed(const QString &message)
{
    m_paused = false;
    stopAll();
    emit playbackFailed(message);
}
