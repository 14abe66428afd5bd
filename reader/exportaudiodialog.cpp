/*
 * Collects an audio export's settings and runs the export in a separate lectern-export process
 * from the program's folder. The constructor fills the voices, disables those AudioRenderer cannot
 * render and proposes a file in the music folder named after the title. formatChanged() keeps the
 * output's extension and the enabled fields in step with the format and chapter choices.
 * startExport() builds the command line through arguments(), starts the process and writes the
 * text to its standard input; readProgress() reads its percentages and processFinished() turns its
 * end into a status, an error box and exportFinished. While m_process is set the fields are
 * disabled and Close cancels.
 */
#include "exportaudiodialog.h"

#include "audioexporter.h"
#include "audiorenderer.h"
#include "exportformat.h"
#include "exportquality.h"
#include "messageboxes.h"
#include "voicebox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

ExportAudioDialog::ExportAudioDialog(const QString &exeDir, const QString &text, const QString &title,
                                     const QString &voiceId, int rate, int volume, QWidget *parent)
    : QDialog(parent)
    , m_exeDir(exeDir)
    , m_text(text)
    , m_rate(rate)
    , m_volume(volume)
    , m_output(new QLineEdit(this))
    , m_voice(new QComboBox(this))
    , m_voiceNote(new QLabel(this))
    , m_format(new QComboBox(this))
    , m_quality(new QComboBox(this))
    , m_title(new QLineEdit(title, this))
    , m_album(new QLineEdit(this))
    , m_chapters(new QComboBox(this))
    , m_subtitles(new QComboBox(this))
    , m_progress(new QProgressBar(this))
    , m_status(new QLabel(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Close, this))
{
    setWindowTitle(tr("Export Audio"));
    for (const ExportFormat &format : ExportFormat::all())
        m_format->addItem(format.isBook() ? tr("EPUB 3 with read-along audio") : format.displayName(), format.name());
    m_format->setObjectName(QStringLiteral("format"));
    m_quality->setObjectName(QStringLiteral("quality"));
    m_chapters->setObjectName(QStringLiteral("chapters"));
    m_subtitles->setObjectName(QStringLiteral("subtitles"));
    m_title->setObjectName(QStringLiteral("title"));
    m_quality->addItem(tr("Low: the smallest files"), exportQualityName(ExportQuality::Low));
    m_quality->addItem(tr("Medium: clear speech"), exportQualityName(ExportQuality::Medium));
    m_quality->addItem(tr("High: the best sound"), exportQualityName(ExportQuality::High));
    // Medium, the second item, is selected at first.
    m_quality->setCurrentIndex(1);
    m_album->setPlaceholderText(tr("The title"));
    m_chapters->addItem(tr("One file with chapter marks"));
    // Index 1, one file per chapter, is tested by index in extension(), browse() and arguments().
    m_chapters->addItem(tr("One file per chapter"));
    // The empty data of "None" makes arguments() leave out --subtitles.
    m_subtitles->addItem(tr("None"), QString());
    m_subtitles->addItem(tr("SRT, a cue per sentence"), QStringLiteral("srt"));
    m_subtitles->addItem(tr("WebVTT, a cue per sentence"), QStringLiteral("vtt"));
    m_subtitles->addItem(tr("LRC, the time of every word"), QStringLiteral("lrc"));
    m_voice->setObjectName(QStringLiteral("voice"));
    // Long voice names are shown whole in the open list; the box keeps the dialog narrow.
    m_voice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_voice->setMinimumContentsLength(28);
    // The box's rows and m_voices are indexed by the same number here, in voiceCanRender() and in
    // arguments().
    m_voices = VoiceBox::fill(m_voice, AudioRenderer::voices());
    auto *voiceItems = qobject_cast<QStandardItemModel *>(m_voice->model());
    for (int row = 0; row < m_voices.size(); ++row) {
        if (!AudioRenderer::canRender(*m_voices.at(row))) {
            voiceItems->item(row)->setEnabled(false);
            voiceItems->item(row)->setToolTip(whyNotExported());
        }
    }
    const auto current = std::find_if(m_voices.cbegin(), m_voices.cend(),
                                      [&voiceId](const SpObjectTokenPtr &voice) { return voice->Id() == voiceId; });
    // An unknown voiceId selects the first row, even a disabled one; voiceChanged() then shows why
    // it cannot export.
    m_voice->setCurrentIndex(current != m_voices.cend() ? int(current - m_voices.cbegin()) : 0);
    m_voiceNote->setObjectName(QStringLiteral("voiceNote"));
    m_voiceNote->setWordWrap(true);
    m_status->setWordWrap(true);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);

    auto *browseButton = new QToolButton(this);
    browseButton->setText(QStringLiteral("…"));
    browseButton->setToolTip(tr("Choose where to save"));
    auto *outputRow = new QHBoxLayout;
    outputRow->addWidget(m_output);
    outputRow->addWidget(browseButton);

    auto *form = new QFormLayout;
    // A label beside a row of widgets takes its mnemonic only with a buddy.
    auto *outputLabel = new QLabel(tr("&Save as:"), this);
    outputLabel->setBuddy(m_output);
    form->addRow(outputLabel, outputRow);
    form->addRow(tr("&Voice:"), m_voice);
    form->addRow(QString(), m_voiceNote);
    form->addRow(tr("&Format:"), m_format);
    form->addRow(tr("&Quality:"), m_quality);
    form->addRow(tr("&Title:"), m_title);
    form->addRow(tr("&Album:"), m_album);
    form->addRow(tr("&Chapters:"), m_chapters);
    form->addRow(tr("S&ubtitles:"), m_subtitles);

    m_exportButton = m_buttons->addButton(tr("&Export"), QDialogButtonBox::AcceptRole);
    m_exportButton->setObjectName(QStringLiteral("export"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addWidget(m_buttons);

    // The music folder where there is one; many desktops have none, and an export there would fail.
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    // E.g. with no music folder the file is proposed in the home folder.
    const QString folder = !music.isEmpty() && QFileInfo(music).isDir() ? music : QDir::homePath();
    const QString titleName = AudioExporter::fileNameOf(title);
    const QString name = titleName.isEmpty() ? QStringLiteral("speech") : titleName;
    // An empty file name from the title gives "speech"; setOutput() replaces ".mp3" with the
    // selected format's extension through formatChanged().
    setOutput(QDir(folder).filePath(name + QStringLiteral(".mp3")));

    // Run once so the note and the Export button match the voice selected above.
    voiceChanged();

    connect(browseButton, &QToolButton::clicked, this, &ExportAudioDialog::browse);
    connect(m_voice, &QComboBox::currentIndexChanged, this, &ExportAudioDialog::voiceChanged);
    connect(m_format, &QComboBox::currentIndexChanged, this, &ExportAudioDialog::formatChanged);
    // Switching between one file and one per chapter also changes the output, from a file to a
    // folder.
    connect(m_chapters, &QComboBox::currentIndexChanged, this, &ExportAudioDialog::formatChanged);
    connect(m_exportButton, &QPushButton::clicked, this, &ExportAudioDialog::startExport);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &ExportAudioDialog::reject);
}

ExportAudioDialog::~ExportAudioDialog()
{
    // Terminates a running export and gives the converter up to ten seconds to end before the
    // QProcess, a child, is destroyed with the dialog.
    cancelExport();
    if (m_process)
        m_process->waitForFinished(10000);
}

void ExportAudioDialog::setOutput(const QString &fileName)
{
    m_output->setText(fileName);
    // Every output, typed or chosen, has its extension set by the current format.
    formatChanged();
}

void ExportAudioDialog::setHeadings(const QStringList &headings)
{
    m_headings = headings;
}

bool ExportAudioDialog::isExporting() const
{
    return m_process != nullptr;
}

// Split into chapters, the output is a folder named as the file would be.
QString ExportAudioDialog::extension() const
{
    // E.g. "/music/book.mp3" becomes "/music/book" when split into chapters, and gets its format's
    // extension again when switched back.
    return m_chapters->currentIndex() == 1 ? QString() : QLatin1Char('.') + m_format->currentData().toString();
}

void ExportAudioDialog::formatChanged()
{
    const ExportFormat format = ExportFormat::fromName(m_format->currentData().toString());
    // Quality matters only to lossy formats.
    m_quality->setEnabled(format.isLossy());
    // A book is one file that carries its own timing.
    if (format.isBook()) {
        m_chapters->setCurrentIndex(0);
        m_subtitles->setCurrentIndex(0);
    }
    m_chapters->setEnabled(!format.isBook());
    m_subtitles->setEnabled(!format.isBook());
    const QFileInfo output(m_output->text());
    // completeBaseName() drops only the last suffix, so "a.b.mp3" keeps "a.b"; an empty output
    // stays empty.
    if (!m_output->text().isEmpty())
        m_output->setText(output.dir().filePath(output.completeBaseName() + extension()));
}

QString ExportAudioDialog::whyNotExported()
{
    return tr("Speaks aloud only; the desktop's speech service plays it itself and gives no audio to save.");
}

bool ExportAudioDialog::voiceCanRender() const
{
    const int row = m_voice->currentIndex();
    // The row is -1 when the box is empty.
    return row >= 0 && AudioRenderer::canRender(*m_voices.at(row));
}

void ExportAudioDialog::voiceChanged()
{
    const bool renders = voiceCanRender();
    m_voiceNote->setVisible(!renders);
    if (!renders)
        m_voiceNote->setText(tr("%1: %2 Choose an espeak-ng or Flite voice to export.").arg(m_voice->currentText(), whyNotExported()));
    // Also kept disabled while an export runs.
    m_exportButton->setEnabled(renders && !m_process);
}

void ExportAudioDialog::browse()
{
    // Split into chapters, the output is a folder, so a folder is asked for.
    const QString chosen = m_chapters->currentIndex() == 1
                               ? QFileDialog::getExistingDirectory(this, tr("Export Audio into Folder"), m_output->text())
                               : QFileDialog::getSaveFileName(this, tr("Export Audio"), m_output->text());
    if (!chosen.isEmpty())
        setOutput(chosen);
}

QStringList ExportAudioDialog::arguments() const
{
    // The rate and volume are passed as the numbers the dialog was given.
    QStringList arguments{QStringLiteral("--worker"), QStringLiteral("--voice"), m_voices.at(m_voice->currentIndex())->Id(),
                          QStringLiteral("--rate"), QString::number(m_rate), QStringLiteral("--volume"), QString::number(m_volume),
                          QStringLiteral("--format"), m_format->currentData().toString(),
                          QStringLiteral("--quality"), m_quality->currentData().toString(),
                          QStringLiteral("--title"), m_title->text(), QStringLiteral("--album"), m_album->text(),
                          QStringLiteral("-o"), m_output->text()};
    if (!m_subtitles->currentData().toString().isEmpty())
        arguments << QStringLiteral("--subtitles") << m_subtitles->currentData().toString();
    if (m_chapters->currentIndex() == 1)
        arguments << QStringLiteral("--split") << QStringLiteral("chapters");
    // Joined to its option, a heading that reads like an option is still a heading.
    for (const QString &heading : m_headings)
        arguments << QStringLiteral("--heading=") + heading;
    // "-" tells the converter to read the text from standard input, which startExport() writes.
    arguments << QStringLiteral("-");
    return arguments;
}

void ExportAudioDialog::startExport()
{
    // The Export button is disabled in both cases, but the slot can still be called directly.
    if (m_process)
        return;
    if (!voiceCanRender())
        return;
    if (m_output->text().trimmed().isEmpty()) {
        ShowErrorMessage(tr("Name the file to save the audio in."), this);
        return;
    }
    // Reset for this run, so a cancel of the last run does not mark this one.
    m_cancelled = false;
    m_process = new QProcess(this);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &ExportAudioDialog::readProgress);
    connect(m_process, &QProcess::finished, this, &ExportAudioDialog::processFinished);
    // A process that fails to start emits no finished signal, so this maps it to processFinished()
    // with exit code -1.
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            processFinished(-1, QProcess::NormalExit);
    });
    setExporting(true);
    // m_exeDir is joined with no separator, so it must end with one.
    m_process->start(m_exeDir + QStringLiteral("lectern-export"), arguments());
    m_process->write(m_text.toUtf8());
    // Closing the write channel once the text is written ends the converter's input.
    m_process->closeWriteChannel();
}

// Ends the export; the converter removes what it had written.
void ExportAudioDialog::cancelExport()
{
    if (!m_process)
        return;
    m_cancelled = true;
    m_status->setText(tr("Cancelling…"));
    // The process then ends and processFinished() reports the cancel.
    m_process->terminate();
}

void ExportAudioDialog::reject()
{
    // Close or Escape during an export cancels it and keeps the dialog open.
    if (m_process) {
        cancelExport();
        return;
    }
    QDialog::reject();
}

void ExportAudioDialog::readProgress()
{
    while (m_process->canReadLine())
        m_progress->setValue(m_process->readLine().trimmed().toInt());
}

void ExportAudioDialog::processFinished(int exitCode, QProcess::ExitStatus status)
{
    QProcess *process = m_process;
    // Cleared before the rest so isExporting() is false and setExporting() re-enables the Export
    // button.
    m_process = nullptr;
    // Deleted later, as this may run inside one of the process's own signals.
    process->deleteLater();
    setExporting(false);
    QString error;
    if (m_cancelled) {
        m_status->setText(tr("Cancelled: nothing was saved."));
        m_progress->setValue(0);
    } else if (exitCode == -1) {
        error = tr("Cannot start %1: %2").arg(process->program(), process->errorString());
    } else if (status != QProcess::NormalExit) {
        error = tr("The export stopped unexpectedly (lectern-export crashed); nothing was saved.");
    } else if (exitCode != 0) {
        // "lectern-export: INPUT: cause" for a failed input, "lectern-export: cause" for wrong options.
        const QString complaint = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
        // E.g. "lectern-export: -: no such voice" and "lectern-export: unknown option" are shown
        // as "no such voice" and "unknown option".
        const QString cause = complaint.startsWith(QLatin1String("lectern-export: -: "))
                                  ? complaint.mid(int(qstrlen("lectern-export: -: ")))
                                  : complaint.mid(int(qstrlen("lectern-export: ")));
        error = tr("The audio could not be exported: %1").arg(cause);
    } else {
        m_progress->setValue(100);
        m_status->setText(tr("Saved %1").arg(m_output->text()));
    }
    if (!error.isEmpty()) {
        m_status->setText(error);
        ShowErrorMessage(error, this);
    }
    // The error is empty after a successful or cancelled export.
    emit exportFinished(error);
}

void ExportAudioDialog::setExporting(bool exporting)
{
    for (QWidget *field : {static_cast<QWidget *>(m_output), static_cast<QWidget *>(m_voice), static_cast<QWidget *>(m_format),
                           static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_album)})
        field->setEnabled(!exporting);
    const ExportFormat format = ExportFormat::fromName(m_format->currentData().toString());
    m_quality->setEnabled(!exporting && format.isLossy());
    m_chapters->setEnabled(!exporting && !format.isBook());
    m_subtitles->setEnabled(!exporting && !format.isBook());
    m_exportButton->setEnabled(!exporting && voiceCanRender());
    // The Close button's rejected signal reaches reject(), which cancels while exporting.
    m_buttons->button(QDialogButtonBox::Close)->setText(exporting ? tr("Cancel") : tr("Close"));
    if (exporting) {
        m_progress->setValue(0);
        m_status->setText(tr("Exporting…"));
    }
}
