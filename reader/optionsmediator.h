#pragma once

#include "readersettings.h"

#include <QObject>
#include <functional>

class DesktopControls;
class DocumentOpener;
class ReadingSession;
class TfrmOptions;
class VoicePicker;

// Between the options window and what its values drive: it fills the window from the
// reading, the voice, the desktop controls and the documents before it opens, and applies
// and saves what the user changed when OK is pressed.
class OptionsMediator : public QObject
{
    Q_OBJECT

public:
    struct Targets
    {
        ReaderSettings *settings;
        ReadingSession *session;
        VoicePicker *voices;
        DesktopControls *desktop;
        DocumentOpener *opener;
    };

    // `saveWindowSettings` saves the main window's own options (throwing LecternError).
    OptionsMediator(TfrmOptions *options, const Targets &targets, std::function<void()> saveWindowSettings, QObject *parent);

    // Applies the stored options that the window does not hold itself.
    void load();
    // Opens the options; what was changed and then cancelled is gone next time.
    void show();
    // Opens them at the help page.
    void showAbout();

private:
    void save(bool *saved);
    void saveSpeech();
    void saveDesktop();
    void saveDocuments();
    ReaderSettings::Documents documentsNow() const;
    void applyDocuments(const ReaderSettings::Documents &documents);

    TfrmOptions *m_options;
    Targets m_targets;
    std::function<void()> m_saveWindowSettings;
};
