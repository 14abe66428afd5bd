/*
 * Connects the options dialog to the objects its values drive. show fills the dialog from the
 * current state of the session, voice, desktop controls and opener, then runs it modally. The
 * dialog's saveRequested reaches save, which applies and stores each group of options. load
 * applies only the stored document options.
 */
#include "optionsmediator.h"

#include "application.h"
#include "desktopcontrols.h"
#include "documentopener.h"
#include "readersettings.h"
#include "readingsession.h"
#include "spvoice.h"
#include "tfrmoptions.h"
#include "voicepicker.h"

OptionsMediator::OptionsMediator(TfrmOptions *options, const Targets &targets, std::function<void()> saveWindowSettings, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_targets(targets)
    , m_saveWindowSettings(std::move(saveWindowSettings))
{
    connect(options, &TfrmOptions::saveRequested, this, &OptionsMediator::save);
    // The dialog is the connection's context, so these updates stop once the dialog is gone.
    connect(targets.desktop, &DesktopControls::shortcutStateChanged, options, [options](bool available, const QString &problem) {
        options->setShortcutAvailable(available);
        options->setShortcutProblem(problem);
    });
}

void OptionsMediator::load()
{
    applyDocuments(m_targets.settings->loadDocuments());
}

void OptionsMediator::show()
{
    m_options->setDocuments(documentsNow());
    m_options->setSpeech(m_targets.session->speechOptions());
    m_options->setDesktop(m_targets.desktop->settings());
    m_options->setPitch(m_targets.voices->engine(), m_targets.session->voice()->Pitch());
    m_options->exec();
}

void OptionsMediator::showAbout()
{
    m_options->showHelpPage();
    show();
}

void OptionsMediator::save(bool *saved)
{
    *saved = reportErrors([this] {
        m_saveWindowSettings();
        saveSpeech();
        saveDesktop();
        saveDocuments();
    }, m_options);
}

ReaderSettings::Documents OptionsMediator::documentsNow() const
{
    // The footnote choice is the only document option: true when footnotes are read after their
    // paragraph.
    return {m_targets.opener->footnotes() == FootnoteReading::AfterParagraph};
}

void OptionsMediator::applyDocuments(const ReaderSettings::Documents &documents)
{
    m_targets.opener->setFootnotes(documents.readFootnotes ? FootnoteReading::AfterParagraph : FootnoteReading::Skip);
}

// Applied with the save, even when the file refuses it, as the speech options are.
void OptionsMediator::saveDocuments()
{
    const ReaderSettings::Documents documents = m_options->documents();
    applyDocuments(documents);
    m_targets.settings->saveDocuments(documents);
}

void OptionsMediator::saveDesktop()
{
    const ReaderSettings::Desktop desktop = m_options->desktop();
    m_targets.desktop->apply(desktop);
    m_targets.settings->saveDesktop(desktop);
}

// Kept only once the user has been to the options, so a settings file stays as it was
// until then. They apply with the save, even when the file refuses them.
void OptionsMediator::saveSpeech()
{
    const ReaderSettings::Speech speech = m_options->speech();
    const int pitch = m_options->pitch();
    m_targets.session->setSpeechOptions(speech);
    // Applied before the saves below, so the reading uses the new values even when storing them
    // throws.
    m_targets.session->voice()->setPitch(pitch);
    m_targets.settings->saveSpeech(speech);
    // Pitch is stored per engine name; with no engine name it is still applied but not stored.
    if (!m_targets.voices->engine().isEmpty())
        m_targets.settings->savePitch(m_targets.voices->engine(), pitch);
}
