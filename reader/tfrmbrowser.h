#pragma once

#include "fittingcheckbox.h"
#include "linklabel.h"
#include "readersettings.h"
#include "readingsession.h"
#include "userfiles.h"
#include "spvoice.h"

#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <memory>

class AvatarView;
class ChapterControls;
class ChosenView;
class ClipboardReading;
class DesktopControls;
class DocumentOpener;
class DocumentSaver;
class EnginePanel;
class OptionsMediator;
class PaintBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class FindBar;
class QMenu;
class ReaderActions;
class QPlainTextEdit;
class QProgressBar;
class QSlider;
class QTextEdit;
class QTimer;
class ReadingView;
class ShownDocuments;
class SleepTimer;
class SpokenTextHighlighter;
class TextZoom;
class SpeechSaver;
class VoicePicker;
class TfrmOptions;
class UnsavedChanges;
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

    // The reading of the text, which every speech command drives.
    ReadingSession *session() const { return m_session.get(); }
    // The reader's commands.
    ReaderActions *actions() const { return m_actions; }
    ChapterControls *chapterControls() const { return m_chapters; }
    SleepTimer *sleepTimer() const { return m_sleepTimer.get(); }

    // From the caret to the end, or only the selection when there is one.
    void SpeakFromCursor();
    // Renders the text for the MP3 recorder and starts it; throws LecternError when it cannot.
    void SaveToMP3();
    void OnlineHelp();

    // Opens documents into the text area.
    DocumentOpener *documentOpener() const { return m_opener; }
    // Saves the text into files.
    DocumentSaver *documentSaver() const { return m_saver; }
    // Whether the user edited the text since it was opened or saved.
    UnsavedChanges *unsavedChanges() const { return m_unsaved; }

    void LoadSettings();
    void SaveSettings();

    // Brings the window to the front; returns whether it is the active window.
    bool ForceForeground();

    // The speech objects, controls and state, named as the reader's documentation names them.
    SpVoice *spVoice() const { return m_session->voice(); }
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
    // The Find bar under the text.
    FindBar *findBar() const { return m_findBar; }
    // The reading view and the size of the text.
    ReadingView *readingView() const;
    TextZoom *textZoom() const;
    QLabel *lblFileStatus = nullptr; // in the status bar: what became of the last file opened
    // The avatar's pictures, in index order.
    const QList<QPixmap> &imgsMic() const;

    // The range last set in italics.
    int FSentenceStart() const;
    int FSentenceLength() const;

public slots:
    void tbRateChange();
    void tbVolumeChange();
    void Exit1Click();
    void Paste1Click();
    void ReadingView1Click();
    void ZoomIn1Click();
    void ZoomOut1Click();
    void ActualSize1Click();
    void pbMicPaint();
    void timWatchClipboardTimer();

    void brwToolbarBeforeNavigate2(const QString &url, bool *cancel);
    void brwToolbarDownloadComplete();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();

    void createControls();
    void describeControls();
    void connectActions();
    void createMenu();
    void addActions(QMenu *menu, std::initializer_list<int> commands);
    void showTextMenu(const QPoint &position);
    void followSession();
    void LoadAvatarImages();
    void cbVoicesChange(const SpObjectTokenPtr &token);
    bool avatarShown() const;
    void applyMainScreenColor(int color);
    // Leaves a note in the status bar until the next; a menu's status tips pass over it.
    void showStatus(const QString &text);
    // The session reads the document the text area shows now.
    void followShownDocument();

    QString m_exeDir;
    UserFiles m_userFiles;
    std::unique_ptr<ReadingSession> m_session;
    std::unique_ptr<ReaderSettings> m_settings;
    std::unique_ptr<TfrmOptions> m_frmOptions;
    SpokenTextHighlighter *m_spokenText = nullptr;
    std::unique_ptr<AvatarView> m_avatar;
    VoicePicker *m_voices = nullptr;
    bool m_shown = false;
    ClipboardReading *m_clipboardReading = nullptr;
    SpeechSaver *m_speechSaver = nullptr;
    EnginePanel *m_enginePanel = nullptr;
    ChosenView *m_view = nullptr;
    FindBar *m_findBar = nullptr;
    ReaderActions *m_actions = nullptr;
    ChapterControls *m_chapters = nullptr;
    std::unique_ptr<SleepTimer> m_sleepTimer; // goes before the session it stops
    DocumentOpener *m_opener = nullptr;
    DocumentSaver *m_saver = nullptr;
    UnsavedChanges *m_unsaved = nullptr;
    OptionsMediator *m_options = nullptr;
    ShownDocuments *m_documents = nullptr;
    std::unique_ptr<DesktopControls> m_desktop;
};
