#pragma once

#include "colorswatch.h"
#include "readersettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QKeySequenceEdit;
class QColorDialog;
class QLabel;
class QPushButton;
class QSpinBox;
class PronunciationEditor;
class QTabWidget;

// "Customize Options": the text area's colour, the avatar switch, how a document's
// footnotes are read, the toolbar page editor, the desktop options (the shortcut that
// speaks the selection in any program, keeping running in the tray), the speech options
// (pitch, skipped addresses, the pronunciation list), and the product's title with a link
// to the maker's web site. It holds the values and tells what changed; the main window
// applies and saves them.
class TfrmOptions : public QDialog
{
    Q_OBJECT

public:
    TfrmOptions(QWidget *parent, const QString &exeDir);

    int mainScreenColor() const;
    void setMainScreenColor(int color);
    bool showAvatar() const;
    void setShowAvatar(bool shown);
    ReaderSettings::Speech speech() const;
    void setSpeech(const ReaderSettings::Speech &speech);
    // The pitch of the voices of `engine`, the chosen voice's.
    int pitch() const;
    void setPitch(const QString &engine, int pitch);
    ReaderSettings::Documents documents() const;
    void setDocuments(const ReaderSettings::Documents &documents);
    ReaderSettings::Desktop desktop() const;
    void setDesktop(const ReaderSettings::Desktop &desktop);
    // Why the shortcut does not work, shown under it; empty when it does.
    void setShortcutProblem(const QString &problem);
    // Without a shortcut service on the desktop, the shortcut cannot be set.
    void setShortcutAvailable(bool available);
    void setProductName(const QString &name);
    void showHelpPage();

    QTabWidget *PageControl1 = nullptr;
    QLabel *lblProduct = nullptr;
    QLabel *lblHelp = nullptr;
    QCheckBox *chkShowAvatar = nullptr;
    QPushButton *cmdMainScreenColor = nullptr;
    ColorSwatch *shpMainScreenColor = nullptr;
    QComboBox *cbFootnotes = nullptr;
    QPushButton *cmdEditToolbar = nullptr;
    QKeySequenceEdit *kseSpeakSelection = nullptr;
    QLabel *lblShortcutProblem = nullptr;
    QCheckBox *chkKeepInTray = nullptr;
    QLabel *lblPitch = nullptr;
    QSpinBox *sePitch = nullptr;
    QCheckBox *chkSkipAddresses = nullptr;
    QCheckBox *chkVoicePerLanguage = nullptr;
    PronunciationEditor *pronunciation = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
    QColorDialog *dlgColorPicker = nullptr;

public slots:
    void cmdSaveClick();
    void cmdCancelClick();
    void chkShowAvatarClick();
    void cmdMainScreenColorClick();
    void cmdEditToolbarClick();
    void lblHelpClick();

signals:
    // OK was pressed: save the settings, and set `*saved` to false when that failed.
    void saveRequested(bool *saved);
    // The avatar switch changed, by the user or by loading the settings.
    void showAvatarChanged(bool shown);

private:
    QWidget *createHelpPage();
    QWidget *createOptionsPage();
    void createDesktopGroup(QWidget *page);
    QWidget *createSpeechPage();

    QString m_exeDir;
};
