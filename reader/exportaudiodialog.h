#pragma once

#include "spobjecttoken.h"

#include <QDialog>
#include <QProcess>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QProgressBar;

// File → Export Audio…: exports the reader's text into an audio file with its tags,
// chapters and subtitles. The rendering runs in lectern-export, a process of its own, so
// the window stays responsive, the reader's own voice is left alone, and Cancel ends it
// leaving no file.
class ExportAudioDialog : public QDialog
{
    Q_OBJECT

public:
    // `voiceId`, `rate` and `volume` as the reader speaks; `title` suggests the file's title;
    // `exeDir` holds lectern-export. The voice may be changed here; voices that only
    // speak aloud are listed greyed, and chosen, the reason is shown and Export waits for
    // another.
    ExportAudioDialog(const QString &exeDir, const QString &text, const QString &title, const QString &voiceId, int rate,
                      int volume, QWidget *parent = nullptr);
    ~ExportAudioDialog() override;

    void setOutput(const QString &fileName);
    // The text's headings, which start its chapters; without them, chapters are its
    // sections apart by blank lines.
    void setHeadings(const QStringList &headings);
    bool isExporting() const;

    // Cancels an export under way, else closes.
    void reject() override;

public slots:
    void startExport();
    void cancelExport();

signals:
    // The export ended: `error` is empty when it succeeded, and for a cancelled one.
    void exportFinished(const QString &error);

private:
    void browse();
    void formatChanged();
    void voiceChanged();
    bool voiceCanRender() const;
    // Why a greyed voice is not offered.
    static QString whyNotExported();
    void readProgress();
    void processFinished(int exitCode, QProcess::ExitStatus status);
    void setExporting(bool exporting);
    QString extension() const;
    QStringList arguments() const;

    QString m_exeDir;
    QString m_text;
    QStringList m_headings;
    SpObjectTokens m_voices; // one for each entry of the voice box
    int m_rate;
    int m_volume;
    QLineEdit *m_output;
    QComboBox *m_voice;
    QLabel *m_voiceNote;
    QComboBox *m_format;
    QComboBox *m_quality;
    QLineEdit *m_title;
    QLineEdit *m_album;
    QComboBox *m_chapters;
    QComboBox *m_subtitles;
    QProgressBar *m_progress;
    QLabel *m_status;
    QDialogButtonBox *m_buttons;
    QPushButton *m_exportButton;
    QProcess *m_process = nullptr;
    bool m_cancelled = false;
};
