#pragma once

#include "inifile.h"
#include "spvoice.h"

#include <QLocale>
#include <QMainWindow>
#include <QPixmap>
#include <QVector>
#include <memory>

class PaintBox;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QSlider;
class QTextEdit;
class QTimer;
class TfrmOptions;
class WebBrowser;

// The reader's main window: the text, the voice and its controls, the talking avatar,
// the toolbar page and the clipboard watcher.
class TfrmBrowser : public QMainWindow
{
    Q_OBJECT

public:
    // `exeDir` is where the reader's files are (ExeDir() for the program).
    // Throws LecternError when the speech engine cannot be started.
    explicit TfrmBrowser(const QString &exeDir);
    ~TfrmBrowser() override;

    // The speech commands, shared by the menu, the toolbar page and the clipboard watcher.
    void Speak();
    void Pause();
    void Stop();
    void SkipForward();
    void Rewind();
    void SaveToMP3();
    void OnlineHelp();

    void LoadSettings();
    void SaveSettings();

    // Brings the window to the front; returns whether it is the active window.
    bool ForceForeground();

    // The speech objects, controls and state, named as the reader's documentation names them.
    SpVoice *spVoice() const { return m_spVoice.get(); }
    TfrmOptions *frmOptions() const { return m_frmOptions.get(); }
    IniFile *SettingsFile() const { return m_settingsFile.get(); }

    QLabel *imgSkin = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *cbVoices = nullptr;
    WebBrowser *brwToolbar = nullptr;
    PaintBox *pbMic = nullptr;
    QGroupBox *gbAttrs = nullptr;
    QSlider *tbRate = nullptr;
    QSlider *tbVolume = nullptr;
    QTextEdit *reText = nullptr;
    QCheckBox *chkWatchClipboard = nullptr;
    QListWidget *lstEngineInfo = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QLabel *lblMinVU = nullptr;
    QLabel *lblMaxVU = nullptr;
    QLabel *lblVU = nullptr;
    QPlainTextEdit *memEnginePhonemes = nullptr;
    QTimer *timWatchClipboard = nullptr;
    QFileDialog *OpenDialog1 = nullptr;
    QVector<QPixmap> imgsMic;

    bool FPaused = false;
    int FSentenceStart = 0;
    int FSentenceLength = 0;
    bool FFirstSentence = false;

    // The phone names of the phoneme ids 1..49.
    static const QStringList PhonemeNames;
    // The avatar image drawn for each viseme id 0..21.
    static const int VisemeImage[22];

public slots:
    void cbVoicesChange();
    void tbRateChange();
    void tbVolumeChange();
    void OpenTextFile1Click();
    void Exit1Click();
    void Options1Click();
    void About1Click();
    void Paste1Click();
    void pbMicPaint();
    void timWatchClipboardTimer();

    void SpVoiceStartStream(int streamNumber);
    void SpVoiceEndStream(int streamNumber);
    void SpVoiceWord(int streamNumber, int characterPosition, int length);
    void SpVoiceSentence(int streamNumber, int characterPosition, int length);
    void SpVoicePhoneme(int streamNumber, int duration, int nextPhoneId, int currentPhoneId);
    void SpVoiceViseme(int streamNumber, int duration, int nextVisemeId, int currentVisemeId);
    void SpVoiceAudioLevel(int streamNumber, int audioLevel);

    void brwToolbarBeforeNavigate2(const QString &url, bool *cancel);
    void brwToolbarDownloadComplete();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormDestroy();

    void createControls();
    void createAttributeGroup(QWidget *parent);
    void createVuGroup(QWidget *parent);
    void createMenu();
    void LoadAvatarImages();
    void buildVoiceList();
    int voiceForLocale(const QLocale &locale) const;
    void renderTextToWave(const QString &fileName);
    void ShowWord(int start, int length);
    void StyleRange(int start, int length, bool italic);
    bool avatarShown() const;
    void appendToPhonemeLog(const QString &text);

    QString m_exeDir;
    std::unique_ptr<SpVoice> m_spVoice;
    std::unique_ptr<SpFileStream> m_spFileStream;
    std::unique_ptr<IniFile> m_settingsFile;
    std::unique_ptr<TfrmOptions> m_frmOptions;
    SpObjectTokens m_voiceTokens; // one reference per entry of cbVoices, in list order
    bool m_shown = false;
};
