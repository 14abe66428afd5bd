#pragma once

#include "languagepiece.h"
#include "readersettings.h"
#include "readingprogress.h"
#include "sentencetrail.h"
#include "textsubstitution.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class QTextDocument;
class QTimer;
class ReadingPlaces;
class SpFileStream;
class SpVoice;
class TextSnapshotKeeper;
struct TextSnapshot;

// Reading a text aloud: the voice, the text it reads (a document), cutting the text into
// pieces with the pronunciation list applied, placing the voice's events back on the
// text, the state, the progress and the places kept per file. It knows no windows: every
// control that speaks (the window, its toolbar page, the tray, the media controls, the
// global shortcut, the clipboard watcher) drives the session, and shows what it tells.
class ReadingSession : public QObject
{
    Q_OBJECT

public:
    // Idle, reading, or held by pause().
    enum class State { Idle, Speaking, Paused };

    // Throws LecternError when no speech engine can be started.
    explicit ReadingSession(QObject *parent = nullptr);
    ~ReadingSession() override;

    SpVoice *voice() const { return m_voice.get(); }

    // The text to read from now on, opened from `file` (empty for a text from no file)
    // whose title is `title`. The document stays its owner's; a change to its text is
    // followed.
    void setDocument(QTextDocument *document, const QString &file = QString(), const QString &title = QString());
    // Reads `text` aloud in place of what is being read, without showing it: the document
    // stays, its place is kept, and once the text has been read (or stopped) the session
    // reads the document again. A copy made while a document is open is read this way.
    void readAside(const QString &text);
    // Whether what is being read is a text given to readAside(), not the document.
    bool isReadingAside() const;

    // The plain text of the document just set, which whoever made it has at hand: a long
    // text's sentences are worked out from it without collecting it again.
    void takePlainText(const QString &text);
    // The file the text came from, as long as it is unchanged; empty for any other text.
    QString sourceFile() const;
    // What is being read, as the desktop names it: the document's title while the text is
    // the file's, else the text's first words.
    QString title() const;
    // Where places are kept, per file; none are kept without.
    void setPlaces(std::unique_ptr<ReadingPlaces> places);
    // How the document just set is to be spoken beyond its words (a speech document's
    // markup), until its text changes.
    void setSpeechMarkup(const SpeechMarkup &markup);
    // The pronunciation list and what is skipped, from the next text spoken.
    void setSpeechOptions(const ReaderSettings::Speech &options);
    const ReaderSettings::Speech &speechOptions() const { return m_speech; }

    State state() const;

    // The text from its start; or, while paused, on from where it was held.
    void speak();
    // From the start of the word at `position` to the end.
    void speakFrom(int position);
    // Characters start..end, in place of what is being spoken; a paused voice is resumed,
    // as the range is what the user asked to hear.
    void speakRange(int start, int end);
    // Holds the voice; speak() or resume() goes on from there.
    void pause();
    void resume();
    // Ends the reading after the sentence being spoken.
    void stop();
    void skipForward();
    // Again from the start of the sentence being spoken, or of the one before it when the
    // current one has only just begun.
    void backOneSentence();
    // Again from the text's start.
    void rewind();
    // From the place kept for the text, when continueOffered() offered one.
    void continueFromPlace();
    // Keeps the place of a reading under way, as the program closes.
    void keepPlaceOfReading();

    // Renders the whole text, as it is read aloud, into a wave file; throws LecternError.
    // renderProgress() tells how far it has come.
    void renderToWave(const QString &fileName);

    // The characters of the text, without the document's closing paragraph end.
    int textLength() const;
    // How far the reading under way has come; not running when there is none.
    const ReadingProgress &progress() const { return m_progress; }

signals:
    void stateChanged(ReadingSession::State state);
    // A reading begins, and ends: read to its end, or `stopped` (by stop() or by a command
    // that reads another part).
    void readingStarted();
    void readingEnded(bool stopped);
    // The word and the sentence being heard, as ranges of the text.
    void wordSpoken(int position, int length);
    void sentenceSpoken(int position, int length);
    void phonemeSpoken(int phoneId);
    void visemeSpoken(int visemeId);
    void audioLevel(int level);
    // How far the reading has come ("Sentence 3 of 12 · ..."); empty when there is none.
    void progressChanged(const QString &status);
    // A place was kept for this text: reading can go on from sentence `sentence` (from 1)
    // of `count`.
    void continueOffered(int sentence, int count);
    // Speaking failed; the message says why. The reading has ended.
    void failed(const QString &message);
    void renderProgress(int percent);

private:
    void follow(QTextDocument *document, const QString &file, const QString &title);
    void backFromAside();
    // speakRange() in the text being read, the document or a text read aside.
    void speakPart(int start, int end);
    // `surrounding`: the language of the text before, for a start that cannot be told.
    void speakPiece(int start, int readTo, bool continued, const QString &surrounding);
    LanguagePiece languagePiece(int start, int end, const QString &surrounding) const;
    QString voiceNote(const LanguagePiece &piece) const;
    TextSubstitution spokenText(int start, int end) const;
    int pieceEnd(int start, int end) const;
    void stopAfterThisPiece();
    void endUnstarted();
    void resumeIfPaused();
    TextSubstitution::Range inText(int streamNumber, int characterPosition, int length) const;
    void textChanged();
    void snapshotReady();
    void offerToContinue();
    void keepPlace(bool finished);
    void tellProgress();
    void tellState();

    void streamStarted(int streamNumber);
    void streamEnded(int streamNumber);
    void word(int streamNumber, int characterPosition, int length);
    void sentence(int streamNumber, int characterPosition, int length);
    void playbackFailed(const QString &message);

    std::unique_ptr<SpVoice> m_voice;
    std::unique_ptr<SpFileStream> m_fileStream; // kept for the next rendering
    QPointer<QTextDocument> m_document;
    QString m_file;
    QString m_title;
    // While reading aside: the text read, and the document to go back to.
    struct Followed {
        QPointer<QTextDocument> document;
        QString file;
        QString title;
    };
    std::unique_ptr<QTextDocument> m_aside;
    std::optional<Followed> m_main;
    QMetaObject::Connection m_textChanges;
    TextSnapshotKeeper *m_snapshots;
    std::unique_ptr<ReadingPlaces> m_places;
    ReaderSettings::Speech m_speech;
    SpeechMarkup m_markup;
    QPointer<QTextDocument> m_markupDocument; // the document whose text m_markup is of
    // The part of the text given to each stream still speaking, and what the voice was
    // given in its place.
    struct TextPart {
        int start;
        int end;
        int readTo; // where the reading ends; pieces after this one follow it
        bool continued; // a piece after the first
        bool aside; // of a text read aside
        TextSubstitution spoken;
        QString language;
        QString voiceNote; // for the status line while the piece is heard
        bool started = false;
    };
    QHash<int, TextPart> m_streamParts;
    bool m_paused = false;
    bool m_stopping = false; // stop() was asked for since the reading began
    State m_toldState = State::Idle;
    QString m_voiceNote; // of the piece being heard
    SentenceTrail m_sentences;
    ReadingProgress m_progress;
    QTimer *m_progressClock;
    QTimer *m_placeLookup;
    std::optional<int> m_continueAt;
};
