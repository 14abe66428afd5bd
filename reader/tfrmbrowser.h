#pragma once

#include "documentformat.h"
#include "documentloader.h"
#include "fittingcheckbox.h"
#include "linklabel.h"
#include "readersettings.h"
#include "readingprogress.h"
#include "sentencetrail.h"
#include "textsubstitution.h"
#include "userfiles.h"
#include "spvoice.h"

#include <QClipboard>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QPixmap>
#include <memory>

class AvatarView;
class DesktopControls;
class PaintBox;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QKeySequence;
class QListWidget;
class QMimeData;
class ExportAudioDialog;
class QMenu;
class QAction;
class QPlainTextEdit;
class ReadingPlaces;
class QShortcut;
class QProgressBar;
class QProgressDialog;
class RecentFiles;
class QSlider;
class QTextEdit;
class QTimer;
class ReadingView;
class ShownDocuments;
class TextSnapshotKeeper;
class SpokenTextHighlighter;
class TextZoom;
class TfrmOptions;
class WebBrowser;

// The reader's main window: the text, the voice and its controls, the talking avatar,
// the toolbar page and the clipboard watcher.
class TfrmBrowser : public QMainWindow
{
    Q_OBJECT

public:
    // `exeDir` is where the reader's files are (ExeDir() for the program).
    // What it writes goes where UserFiles says.
    // Throws LecternError when the speech engine cannot be started.
    explicit TfrmBrowser(const QString &exeDir);
    ~TfrmBrowser() override;

    // The speech commands, shared by the menu, the toolbar page and the clipboard watcher.
    void Speak();
    void Pause();
    void Stop();
    void SkipForward();
    void Rewind();
    // From the caret to the end, or only the selection when there is one.
    void SpeakFromCursor();
    // Again from the start of the sentence being spoken, or of the one before it when
    // the current one has only just begun.
    void BackOneSentence();
    // What is selected in any program (the primary selection), in place of the text and
    // from its start; no copy needed.
    void SpeakSelection();
    // What is on the clipboard, the same way.
    void SpeakClipboard();
    // From the start of the word at `position`.
    void SpeakFromHere(int position);
    // From the place kept for the text in the text area, which the status line offers.
    void ContinueReading();
    // Replaces the text with the file's; throws LecternError when it cannot be read.
    void SaveToMP3();
    // File → Export Audio…: the text into an audio file, in a window of its own.
    void ExportAudio();
    void OnlineHelp();

    // Opens a document into the text area, off the window's thread: a progress box with
    // Cancel shows while it takes long, and the text stays as it was when it fails or is
    // cancelled. `options` holds what the user chose (an encoding, a password).
    void OpenDocument(const QString &fileName, const ImportOptions &options = ImportOptions());
    // Opens the file named on the command line `arguments` (the program's name first), if
    // any; a relative name is taken from `startDirectory`, where the program was started.
    void OpenCommandLineFile(const QStringList &arguments, const QString &startDirectory);
    // Whether a document is being opened now.
    bool isOpeningDocument() const;
    // The file shown in the text area, or an empty string when the text was not opened.
    QString documentFile() const;

    void LoadSettings();
    void SaveSettings();

    // Whether the voice is reading, held by Pause, or silent; speechStateChanged() tells
    // each change.
    enum class SpeechState { Stopped, Speaking, Paused };
    SpeechState speechState() const;
    // What is being read, as the desktop names it: the document's title while the text is
    // the file's, else the text's first words.
    QString readingTitle() const;

    // Brings the window to the front; returns whether it is the active window.
    bool ForceForeground();

    // The speech objects, controls and state, named as the reader's documentation names them.
    SpVoice *spVoice() const { return m_spVoice.get(); }
    TfrmOptions *frmOptions() const { return m_frmOptions.get(); }
    ReaderSettings *SettingsFile() const { return m_settings.get(); }
    DesktopControls *desktopControls() const { return m_desktop.get(); }
    SpokenTextHighlighter *spokenText() const { return m_spokenText; }

    QLabel *imgSkin = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *cbVoices = nullptr;
    WebBrowser *brwToolbar = nullptr;
    PaintBox *pbMic = nullptr;
    QGroupBox *gbAttrs = nullptr;
    QSlider *tbRate = nullptr;
    QSlider *tbVolume = nullptr;
    QTextEdit *reText = nullptr;
    FittingCheckBox *chkWatchClipboard = nullptr;
    // Under the text: how far the reading has come, or the offer to continue it.
    LinkLabel *lblStatus = nullptr;
    QListWidget *lstEngineInfo = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QLabel *lblMinVU = nullptr;
    QLabel *lblMaxVU = nullptr;
    QLabel *lblVU = nullptr;
    QPlainTextEdit *memEnginePhonemes = nullptr;
    QTimer *timWatchClipboard = nullptr;
    QFileDialog *OpenDialog1 = nullptr;
    // The reading view and the size of the text.
    ReadingView *readingView() const { return m_readingView; }
    TextZoom *textZoom() const { return m_zoom.get(); }
    QMenu *mnuRecentFiles = nullptr;
    QLabel *lblFileStatus = nullptr; // in the status bar: what became of the last file opened
    QMenu *mnuReopenWithEncoding = nullptr;
    // The avatar's pictures, in index order.
    const QList<QPixmap> &imgsMic() const;

    bool FPaused = false;
    bool FFirstSentence = false;
    // The range last set in italics.
    int FSentenceStart() const;
    int FSentenceLength() const;

public slots:
    void cbVoicesChange();
    void tbRateChange();
    void tbVolumeChange();
    void OpenTextFile1Click();
    void Exit1Click();
    void Options1Click();
    void About1Click();
    void Paste1Click();
    void ReadingView1Click();
    void ZoomIn1Click();
    void ZoomOut1Click();
    void ActualSize1Click();
    void pbMicPaint();
    void timWatchClipboardTimer();

    void SpVoiceStartStream(int streamNumber);
    void SpVoiceEndStream(int streamNumber);
    void SpVoiceWord(int streamNumber, int characterPosition, int length);
    void SpVoiceSentence(int streamNumber, int characterPosition, int length);
    void SpVoicePhoneme(int streamNumber, int duration, int nextPhoneId, int currentPhoneId);
    void SpVoiceViseme(int streamNumber, int duration, int nextVisemeId, int currentVisemeId);
    void SpVoiceAudioLevel(int streamNumber, int audioLevel);
    void SpVoicePlaybackFailed(const QString &message);
    void SpVoiceVoicesChanged();

    void brwToolbarBeforeNavigate2(const QString &url, bool *cancel);
    void brwToolbarDownloadComplete();

signals:
    void speechStateChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormDestroy();

    void createControls();
    void createAttributeGroup(QWidget *parent);
    void createVuGroup(QWidget *parent);
    void describeControls();
    void createMenu();
    void createViewMenu();
    void applyView();
    void setReadingView(bool on);
    void saveView();
    void showTextMenu(const QPoint &position);
    // Speaks characters start..end of the text, in place of what is being spoken.
    void speakRange(int start, int end);
    // Speaks characters start..end as the speech options say, keeping the part for its events.
    void speakPart(int start, int end);
    // Speaks characters start..readTo a piece at a time, from a piece that begins at `start`.
    void speakPiece(int start, int readTo, bool continued);
    int pieceEnd(int start, int end) const;
    // The reading ends with the piece being spoken.
    void stopAfterThisPiece();
    // A range of the stream's text (as the voice was given it) in the text area's text.
    TextSubstitution::Range inText(int streamNumber, int characterPosition, int length) const;
    // The engine of the chosen voice, by which its pitch is kept.
    QString voiceEngine() const;
    void updateStatus();
    void offerToContinue();
    void keepPlace(bool finished);
    // The file the text area's text came from, unchanged; empty for any other text.
    QString sourceFile() const;
    void addCommand(QMenu *menu, const QString &text, const QKeySequence &shortcut, void (TfrmBrowser::*command)());
    void speakNewCopy();
    void LoadAvatarImages();
    void buildVoiceList();
    void fillVoiceList();
    void fitVoiceListToNames();
    int voiceForLocale(const QLocale &locale) const;
    void renderTextToWave(const QString &fileName);
    bool avatarShown() const;
    void appendToPhonemeLog(const QString &text);
    // Replaces the whole text as one step that Undo takes back.
    void replaceText(const QString &text);
    void applyMainScreenColor(int color);
    void frmOptionsSave(bool *saved);
    void createDocumentMenus(QMenu *file);
    void mnuRecentFilesShow();
    void mnuReopenWithEncodingShow();
    void documentLoaded(const DocumentLoader::Result &result);
    // Leaves a note in the status bar until the next; a menu's status tips pass over it.
    void showStatus(const QString &text);
    void askForPassword(const DocumentLoader::Result &result);
    void showDocument(const DocumentLoader::Result &result);
    // Keeps up with the text in the document the text area shows now.
    void followShownDocument();
    // The text is another: what was known about the one before is let go of.
    void textReplaced();
    // The sentences and digest of a long text have been worked out.
    void snapshotReady();
    // The characters of the text, without the document's closing paragraph end.
    int textLength() const;
    // The local file a drag brings, or an empty string.
    static QString droppedFile(const QMimeData *data);
    void saveSpeechOptions();
    void saveDesktopOptions();
    // Replaces the text with the clipboard's `mode` and reads it; `nothing` tells the user
    // when there is no text there.
    void speakClipboardText(QClipboard::Mode mode, const QString &nothing);
    void showOptions();
    // Emits speechStateChanged() when the state is not the one told last.
    void noteSpeechState();

    QString m_exeDir;
    UserFiles m_userFiles;
    std::unique_ptr<SpVoice> m_spVoice;
    std::unique_ptr<SpFileStream> m_spFileStream;
    QPointer<ExportAudioDialog> m_exportDialog;
    std::unique_ptr<ReaderSettings> m_settings;
    std::unique_ptr<TfrmOptions> m_frmOptions;
    SpokenTextHighlighter *m_spokenText = nullptr;
    std::unique_ptr<AvatarView> m_avatar;
    SpObjectTokens m_voiceTokens; // one reference per entry of cbVoices, in list order
    std::optional<int> m_voiceStillToCome; // the stored voice, not yet listed at start
    bool m_shown = false;
    QString m_lastSpokenCopy; // the clipboard text the watcher spoke last
    std::unique_ptr<TextZoom> m_zoom;
    ReadingView *m_readingView = nullptr;
    QAction *m_readingViewAction = nullptr;
    ReaderSettings::View m_view; // as the user last chose it
    SentenceTrail m_sentences;
    // The part of the text given to each stream still speaking, and what the voice was
    // given in its place.
    struct TextPart {
        int start;
        int end;
        int readTo; // where the reading ends; pieces after this one follow it
        bool continued; // a piece after the first
        TextSubstitution spoken;
    };
    QHash<int, TextPart> m_streamParts;
    ReaderSettings::Speech m_speech;
    ReadingProgress m_progress;
    std::unique_ptr<ReadingPlaces> m_places;
    QTimer *m_statusClock = nullptr;
    QTimer *m_placeLookup = nullptr;
    std::optional<int> m_continueAt;
    std::unique_ptr<RecentFiles> m_recentFiles;
    DocumentLoader *m_documentLoader = nullptr;
    QProgressDialog *m_documentProgress = nullptr;
    ShownDocuments *m_documents = nullptr;
    TextSnapshotKeeper *m_snapshots = nullptr;
    QMetaObject::Connection m_textChanges;
    SpeechState m_toldState = SpeechState::Stopped;
    std::unique_ptr<DesktopControls> m_desktop;
};
