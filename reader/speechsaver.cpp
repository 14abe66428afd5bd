#include "speechsaver.h"

#include "documentheadings.h"
#include "exportaudiodialog.h"
#include "messageboxes.h"
#include "readingsession.h"
#include "sentencebreaks.h"
#include "spvoice.h"

#include <QApplication>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTextEdit>

SpeechSaver::SpeechSaver(const QString &exeDir, QTextEdit *textEdit, ReadingSession *session, QWidget *window)
    : QObject(window)
    , m_exeDir(exeDir)
    , m_textEdit(textEdit)
    , m_session(session)
    , m_window(window)
{
}

// The cursor is given back whatever happens.
void SpeechSaver::renderToWave(const QString &fileName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // A long text takes a while: show how far the rendering has got.
    QProgressDialog progress(tr("Saving the speech for the MP3 recorder..."), QString(), 0, 100, m_window);
    progress.setWindowTitle(m_window->windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(700);
    connect(m_session, &ReadingSession::renderProgress, &progress, &QProgressDialog::setValue);
    m_session->renderToWave(fileName);
}

void SpeechSaver::exportAudio()
{
    const QString plain = m_textEdit->toPlainText();
    if (plain.trimmed().isEmpty()) {
        ShowInformationMessage(QStringLiteral("There is no text to export."));
        return;
    }
    if (m_exportDialog && m_exportDialog->isExporting()) {
        m_exportDialog->raise();
        m_exportDialog->activateWindow();
        return;
    }
    delete m_exportDialog;
    // The converter reads plain text, where only a blank line ends a paragraph: the shown
    // document's headings, list items and cells get one, so they end their sentences there too.
    const QTextDocument &document = *m_textEdit->document();
    const QString text = SentenceBreaks::heard(plain, SentenceBreaks::unheard(plain, SentenceBreaks::of(document)));
    SpVoice *voice = m_session->voice();
    m_exportDialog = new ExportAudioDialog(m_exeDir, text, m_session->title(), voice->Voice()->Id(), voice->Rate(),
                                           voice->Volume(), m_window);
    // The headings as shown, edits and all; those edited away start no chapter.
    m_exportDialog->setHeadings(DocumentHeadings::of(document));
    m_exportDialog->show();
}
