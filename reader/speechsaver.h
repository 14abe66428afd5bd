#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class ExportAudioDialog;
class QTextEdit;
class QWidget;
class ReadingSession;

// The text as audio: rendered into a WAVE file for the MP3 recorder (Save To MP3), and into
// audio files of any format through the Export Audio window.
class SpeechSaver : public QObject
{
    Q_OBJECT

public:
    // `exeDir` holds the converter the Export Audio window runs.
    SpeechSaver(const QString &exeDir, QTextEdit *textEdit, ReadingSession *session, QWidget *window);

    // Renders the text with the voice into `fileName`, showing how far it has got; throws
    // LecternError when it cannot.
    void renderToWave(const QString &fileName);
    // Opens the Export Audio window for the text as shown, or brings forward the one that
    // is exporting.
    void exportAudio();

private:
    QString m_exeDir;
    QTextEdit *m_textEdit;
    ReadingSession *m_session;
    QWidget *m_window;
    QPointer<ExportAudioDialog> m_exportDialog;
};
