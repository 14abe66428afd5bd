#include "readingsession.h"

#include "lecternerror.h"
#include "plaintextrange.h"
#include "readingplaces.h"
#include "sentencebreaks.h"
#include "spvoice.h"
#include "textlanguage.h"
#include "textsnapshotkeeper.h"

#include <QRegularExpression>
#include <QStringList>
#include <QScopeGuard>
#include <QTextCursor>
#include <utility>
#include <QTextDocument>
#include <QTimer>

namespace {

// Skipping more sentences than any text holds ends the speech at once.
constexpr int AllSentences = 2147483647;

} // namespace

ReadingSession::ReadingSession(QObject *parent)
    : QObject(parent)
    , m_voice(std::make_unique<SpVoice>())
    , m_snapshots(new TextSnapshotKeeper(this))
    , m_progressClock(new QTimer(this))
    , m_placeLookup(new QTimer(this))
{
    m_voice->setEventInterests(SVEAllEvents);
    m_progressClock->setInterval(1000);
    connect(m_progressClock, &QTimer::timeout, this, &ReadingSession::tellProgress);
    // A text is looked up once the typing or pasting has settled.
    m_placeLookup->setSingleShot(true);
    m_placeLookup->setInterval(500);
    connect(m_placeLookup, &QTimer::timeout, this, &ReadingSession::offerToContinue);
    connect(m_snapshots, &TextSnapshotKeeper::ready, this, &ReadingSession::snapshotReady);

    connect(m_voice.get(), &SpVoice::StartStream, this, &ReadingSession::streamStarted);
    connect(m_voice.get(), &SpVoice::EndStream, this, &ReadingSession::streamEnded);
    connect(m_voice.get(), &SpVoice::Word, this, &ReadingSession::word);
    connect(m_voice.get(), &SpVoice::Sentence, this, &ReadingSession::sentence);
    connect(m_voice.get(), &SpVoice::Phoneme, this, [this](int, int, int, int phoneId) { emit phonemeSpoken(phoneId); });
    connect(m_voice.get(), &SpVoice::Viseme, this, [this](int, int, int, int visemeId) { emit visemeSpoken(visemeId); });
    connect(m_voice.get(), &SpVoice::AudioLevel, this, [this](int, int level) { emit audioLevel(level); });
    connect(m_voice.get(), &SpVoice::RenderProgress, this, [this](int, int percent) { emit renderProgress(percent); });
    connect(m_voice.get(), &SpVoice::PlaybackFailed, this, &ReadingSession::playbackFailed);
}

// Closing the voice's audio output runs the event loop: the session's handlers must not
// run by then.
ReadingSession::~ReadingSession()
{
    m_voice->disconnect(this);
    m_voice.reset();
}

void ReadingSession::setDocument(QTextDocument *document, const QString &file, const QString &title)
{
    m_main.reset();
    follow(document, file, title);
}

void ReadingSession::follow(QTextDocument *document, const QString &file, const QString &title)
{
    disconnect(m_textChanges);
    m_document = document;
    m_file = file;
    m_title = title.trimmed();
    m_snapshots->setDocument(document);
    m_textChanges = connect(document, &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        // Any edit moves what the markup points at.
        if ((removed > 0 || added > 0) && m_document == m_markupDocument)
            m_markup = {};
        if (removed != added)
            textChanged();
    });
    textChanged();
}

void ReadingSession::readAside(const QString &text)
{
    if (!m_main) {
        keepPlaceOfReading();
        m_main = Followed{m_document, m_file, m_title};
    }
    // The text read aside before goes with its document; its stream, ending now, holds
    // only positions.
    auto aside = std::make_unique<QTextDocument>();
    aside->setPlainText(text);
    follow(aside.get(), QString(), QString());
    m_aside = std::move(aside);
    speakPart(0, textLength());
}

bool ReadingSession::isReadingAside() const
{
    return m_main.has_value();
}

void ReadingSession::backFromAside()
{
    const std::optional<Followed> main = std::exchange(m_main, std::nullopt);
    if (main && main->document)
        follow(main->document, main->file, main->title);
}

void ReadingSession::setSpeechMarkup(const SpeechMarkup &markup)
{
    m_markup = markup;
    m_markupDocument = m_document;
}

void ReadingSession::takePlainText(const QString &text)
{
    m_snapshots->takeFrom(text);
}

QString ReadingSession::sourceFile() const
{
    return !m_document || m_document->isModified() ? QString() : m_file;
}

QString ReadingSession::title() const
{
    if (!sourceFile().isEmpty() && !m_title.isEmpty())
        return m_title;
    constexpr int TitleWords = 8;
    constexpr int TitleText = 1000;
    const QStringList words = plainTextRange(*m_document, 0, qMin(textLength(), TitleText)).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString title = words.mid(0, TitleWords).join(QLatin1Char(' '));
    if (words.size() > TitleWords)
        title += QStringLiteral("\u2026");
    return title;
}

void ReadingSession::setPlaces(std::unique_ptr<ReadingPlaces> places)
{
    m_places = std::move(places);
}

void ReadingSession::setSpeechOptions(const ReaderSettings::Speech &options)
{
    m_speech = options;
}

ReadingSession::State ReadingSession::state() const
{
    if (m_paused)
        return State::Paused;
    return m_progress.isRunning() ? State::Speaking : State::Idle;
}

void ReadingSession::speak()
{
    if (m_paused) {
        resume();
        return;
    }
    backFromAside();
    speakPiece(0, textLength(), false, QString());
}

void ReadingSession::speakFrom(int position)
{
    backFromAside();
    QTextCursor word(m_document);
    word.setPosition(qBound(0, position, textLength()));
    // Inside a word or just after it: from its first letter.
    word.movePosition(QTextCursor::StartOfWord);
    speakRange(word.position(), textLength());
}

// The voice is given the part alone, and its events are moved back onto the whole text
// by the part's offset.
void ReadingSession::speakRange(int start, int end)
{
    backFromAside();
    speakPart(start, end);
}

void ReadingSession::speakPart(int start, int end)
{
    // White space alone is not read; the first character that is not tells.
    const QTextCursor firstLetter = m_document->find(QRegularExpression(QStringLiteral("\\S")), start);
    const bool nothingToRead = firstLetter.isNull() || firstLetter.selectionStart() >= end;
    stop();
    resumeIfPaused();
    if (nothingToRead)
        return;
    speakPiece(start, end, false, QString());
}

void ReadingSession::pause()
{
    m_voice->Pause();
    m_progress.pause();
    m_paused = true;
    tellState();
}

void ReadingSession::resume()
{
    m_voice->Resume();
    m_progress.resume();
    m_paused = false;
    tellState();
}

void ReadingSession::resumeIfPaused()
{
    if (m_paused)
        resume();
}

void ReadingSession::stop()
{
    m_stopping = !m_streamParts.isEmpty();
    stopAfterThisPiece();
    m_voice->Skip(QStringLiteral("Sentence"), AllSentences);
    endUnstarted();
}

// A text skipped before it began is never ended by the voice. The piece after one just
// read (another language's) ends the reading then; a first piece had no reading begun.
void ReadingSession::endUnstarted()
{
    QList<int> unstarted;
    for (auto part = m_streamParts.cbegin(); part != m_streamParts.cend(); ++part) {
        if (!part->started)
            unstarted.append(part.key());
    }
    for (const int stream : std::as_const(unstarted)) {
        if (m_streamParts.value(stream).continued)
            streamEnded(stream);
        else
            m_streamParts.remove(stream);
    }
    if (m_streamParts.isEmpty() && !m_progress.isRunning())
        m_stopping = false;
}

void ReadingSession::skipForward()
{
    m_voice->Skip(QStringLiteral("Sentence"), 3);
}

void ReadingSession::backOneSentence()
{
    const TextSnapshot *text = m_snapshots->current();
    speakPart(m_sentences.backTarget(text ? text->sentences : TextSentences(QString())), textLength());
}

void ReadingSession::rewind()
{
    stop();
    speak();
}

void ReadingSession::continueFromPlace()
{
    backFromAside();
    if (m_continueAt)
        speakRange(*m_continueAt, textLength());
}

void ReadingSession::keepPlaceOfReading()
{
    if (m_progress.isRunning())
        keepPlace(false);
}

int ReadingSession::textLength() const
{
    return m_document ? m_document->characterCount() - 1 : 0;
}

// The voice hears the text with the pronunciation list applied; its events are moved
// back onto the words the user wrote. A long text is given to it a piece at a time, the
// next when the one before has been read: the voice takes a book as soon as a page, and
// the session never holds the whole text at once. A piece is in one language, read by
// that language's voice; the main voice is the voice again once the piece is given.
void ReadingSession::speakPiece(int start, int readTo, bool continued, const QString &surrounding)
{
    const LanguagePiece piece = languagePiece(start, pieceEnd(start, readTo), surrounding);
    TextSubstitution spoken = spokenText(start, piece.end);
    QString note = voiceNote(piece);
    const SpObjectTokenPtr main = m_voice->Voice();
    const auto restore = qScopeGuard([this, &main] {
        if (m_voice->Voice() != main)
            m_voice->setVoice(main);
    });
    if (piece.voice != main)
        m_voice->setVoice(piece.voice);
    const int stream = m_voice->Speak(spoken.spokenText(), SVSFlagsAsync);
    m_streamParts.insert(stream, {start, piece.end, readTo, continued, m_main.has_value(), std::move(spoken),
                                  piece.language, std::move(note)});
}

LanguagePiece ReadingSession::languagePiece(int start, int end, const QString &surrounding) const
{
    const SpObjectTokenPtr main = m_voice->Voice();
    const LanguageVoices voices(main, m_voice->GetVoices());
    if (!m_speech.voicePerLanguage || !main)
        return LanguagePiece::of(end, QString(), voices);
    const QString language = surrounding.isEmpty() ? main->GetAttribute(QStringLiteral("Language")) : surrounding;
    return LanguagePiece::first(*m_document, start, end, language, voices);
}

QString ReadingSession::voiceNote(const LanguagePiece &piece) const
{
    if (!piece.voice)
        return QString();
    const QString voice = piece.voice->GetAttribute(QStringLiteral("Name"));
    if (piece.voiceMissing)
        return tr("No voice speaks %1: %2 reads it").arg(TextLanguage::name(piece.language), voice);
    if (piece.voice != m_voice->Voice())
        return tr("Read by %1").arg(voice);
    return QString();
}

// Characters start..end as the voice is to hear them.
TextSubstitution ReadingSession::spokenText(int start, int end) const
{
    const QString text = plainTextRange(*m_document, start, end);
    QList<int> breaks = SentenceBreaks::in(*m_document, start, end);
    for (int &at : breaks)
        at -= start;
    const QList<SpeechMarkup::Replacement> markup =
        m_document == m_markupDocument ? m_markup.within(start, end).replacements : QList<SpeechMarkup::Replacement>();
    return TextSubstitution(text, m_speech.pronunciation, m_speech.skipAddresses, SentenceBreaks::unheard(text, breaks), markup);
}

// Pieces end where a sentence begins, so that no sentence is heard in two.
int ReadingSession::pieceEnd(int start, int end) const
{
    constexpr int PieceLength = 20000;
    if (end - start <= PieceLength)
        return end;
    const QString window = plainTextRange(*m_document, start, start + PieceLength);
    const TextSentences sentences(window);
    const QList<int> &starts = sentences.starts();
    if (starts.size() > 1)
        return start + starts.last();
    const qsizetype space = window.lastIndexOf(QLatin1Char(' '));
    return start + (space > 0 ? int(space) : PieceLength);
}

void ReadingSession::stopAfterThisPiece()
{
    for (TextPart &part : m_streamParts)
        part.readTo = part.end;
}

TextSubstitution::Range ReadingSession::inText(int streamNumber, int characterPosition, int length) const
{
    const auto part = m_streamParts.constFind(streamNumber);
    if (part == m_streamParts.cend())
        return {characterPosition, length};
    const TextSubstitution::Range range = part->spoken.toOriginal(characterPosition, length);
    return {part->start + range.start, range.length};
}

void ReadingSession::textChanged()
{
    m_snapshots->textChanged();
    // Sentences heard in an earlier text are no way back in this one.
    m_sentences.clear();
    m_continueAt.reset();
    if (!m_progress.isRunning())
        emit progressChanged(QString());
    m_placeLookup->start();
}

void ReadingSession::snapshotReady()
{
    if (m_progress.isRunning()) {
        m_progress.setSentences(m_snapshots->current()->sentences);
        tellProgress();
    } else {
        offerToContinue();
    }
}

void ReadingSession::offerToContinue()
{
    if (!m_places || m_progress.isRunning())
        return;
    // A long text's is offered once it is known.
    const TextSnapshot *text = m_snapshots->current();
    if (!text)
        return;
    m_continueAt = m_places->find(sourceFile(), *text);
    // From the first sentence is no more than Speak.
    if (m_continueAt && text->sentences.indexAt(*m_continueAt) == 0)
        m_continueAt.reset();
    if (m_continueAt)
        emit continueOffered(text->sentences.indexAt(*m_continueAt) + 1, text->sentences.count());
}

// The start of the sentence heard last; a text read to its last sentence is done with.
// A place that cannot be written is not worth a box at every stop: the save of the
// settings at the end reports a config.dat that cannot be written.
void ReadingSession::keepPlace(bool finished)
{
    const std::optional<int> place = m_sentences.current();
    if (!place || !m_places)
        return;
    // A long text changed a moment ago is not known yet; its place is not worth the wait.
    const TextSnapshot *text = m_snapshots->current();
    if (!text)
        return;
    const TextSentences &sentences = text->sentences;
    try {
        if (finished && sentences.indexAt(*place) + 1 >= sentences.count())
            m_places->forget(sourceFile());
        else
            m_places->remember(sourceFile(), *text, *place);
    } catch (const LecternError &) {
        return;
    }
}

void ReadingSession::tellProgress()
{
    QString status = m_progress.status();
    if (!m_voiceNote.isEmpty())
        status = status.isEmpty() ? m_voiceNote : tr("%1 · %2").arg(status, m_voiceNote);
    if (!m_paused)
        emit progressChanged(status);
    else if (status.isEmpty())
        emit progressChanged(tr("Paused"));
    else
        emit progressChanged(tr("Paused · %1").arg(status));
}

void ReadingSession::tellState()
{
    if (state() == m_toldState)
        return;
    // The status line says "Paused" while it is.
    const bool pausing = (state() == State::Paused) != (m_toldState == State::Paused);
    m_toldState = state();
    if (pausing)
        tellProgress();
    emit stateChanged(m_toldState);
}

void ReadingSession::streamStarted(int streamNumber)
{
    const auto part = m_streamParts.find(streamNumber);
    const bool whole = part == m_streamParts.end();
    if (!whole)
        part->started = true;
    m_voiceNote = whole ? QString() : part->voiceNote;
    if (!whole && part->continued) {
        tellProgress();
        return;
    }
    const TextSnapshot *text = m_snapshots->current();
    m_progress.start(text ? text->sentences : TextSentences(QString()), whole ? 0 : part->start,
                     whole ? textLength() : part->readTo, m_voice->Rate());
    m_continueAt.reset();
    tellProgress();
    m_progressClock->start();
    emit readingStarted();
    tellState();
}

void ReadingSession::streamEnded(int streamNumber)
{
    const auto part = m_streamParts.constFind(streamNumber);
    const bool more = part != m_streamParts.cend() && part->end < part->readTo;
    const int next = more ? part->end : 0;
    const int readTo = more ? part->readTo : 0;
    const bool aside = part != m_streamParts.cend() && part->aside;
    const QString language = more ? part->language : QString();
    m_streamParts.remove(streamNumber);
    if (more) {
        speakPiece(next, readTo, true, language);
        return;
    }
    m_voiceNote.clear();
    // A text read aside is done with once nothing of it is left to hear.
    if (aside && m_streamParts.isEmpty())
        backFromAside();
    // Stopped or read to the end: where it got to is kept for next time.
    keepPlace(true);
    m_progress.stop();
    m_progressClock->stop();
    emit progressChanged(QString());
    offerToContinue();
    emit readingEnded(std::exchange(m_stopping, false));
    tellState();
}

void ReadingSession::word(int streamNumber, int characterPosition, int length)
{
    const TextSubstitution::Range word = inText(streamNumber, characterPosition, length);
    m_progress.word(word.start);
    emit wordSpoken(word.start, word.length);
}

void ReadingSession::sentence(int streamNumber, int characterPosition, int length)
{
    const TextSubstitution::Range sentence = inText(streamNumber, characterPosition, length);
    if (length > 0) {
        m_sentences.heard(sentence.start);
        m_progress.sentence(sentence.start);
        tellProgress();
    }
    emit sentenceSpoken(sentence.start, sentence.length);
}

void ReadingSession::playbackFailed(const QString &message)
{
    stopAfterThisPiece();
    m_paused = false;
    tellState();
    emit failed(message);
}

// A rendering that fails leaves no half-written file behind.
void ReadingSession::renderToWave(const QString &fileName)
{
    const auto detach = qScopeGuard([this] { m_voice->setAudioOutputStream(nullptr); });
    if (!m_fileStream)
        m_fileStream = std::make_unique<SpFileStream>();
    auto discard = qScopeGuard([this] {
        m_voice->setAudioOutputStream(nullptr);
        m_fileStream.reset();
    });
    m_fileStream->setFormatType(SAFT44kHz16BitMono);
    m_voice->setAllowAudioOutputFormatChangesOnNextSet(false);
    m_fileStream->Open(fileName, SSFMCreateForWrite, false);
    m_voice->setAudioOutputStream(m_fileStream.get());
    const TextSubstitution spoken = spokenText(0, textLength());
    m_voice->Speak(spoken.spokenText(), SVSFDefault);
    m_fileStream->Close();
    discard.dismiss();
}
