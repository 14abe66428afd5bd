#pragma once

#include "inifile.h"
#include "pronunciationentry.h"

#include <QKeySequence>
#include <QList>

#include <QSize>
#include <optional>

// The reader's settings in config.dat: the six keys of its [Options] section, the
// keys of its [View] section, the speech options ([Speech], [Pronunciation], [Pitch]),
// the desktop's ([Desktop]), the documents' ([Documents]), their defaults, encodings and
// ranges. Values come and go as plain data; the windows apply them.
class ReaderSettings
{
public:
    struct Values
    {
        int mainScreenColor = 0; // 0x00BBGGRR, or 0x80000000 plus a system colour index
        bool watchClipboard = true;
        bool showAvatar = true;
        int voiceRate = 0;       // speed slider position, -10..10
        int voiceVolume = 50;    // volume slider position, 0..100
        int selectedVoice = -1;  // index in the sorted voice list; -1 for none
    };

    // How the text is shown, kept as the user changes it.
    struct View
    {
        bool readingView = false;
        // The text's size in points: the designed one, and the range a word processor offers.
        static constexpr int ActualTextSize = 10;
        static constexpr int SmallestTextSize = 6;
        static constexpr int LargestTextSize = 72;

        int textSize = ActualTextSize;
        QSize readingViewSize;       // the window in the reading view; empty for none yet
        bool readingViewMaximized = false;
    };

    // What the voice is given to speak.
    struct Speech
    {
        bool skipAddresses = false; // web and e-mail addresses
        QList<PronunciationEntry> pronunciation;
        bool voicePerLanguage = true; // each language read by a voice of its own
    };

    // How the reader works with the rest of the desktop.
    struct Desktop
    {
        // Speaks what is selected in any program; empty for none.
        QKeySequence speakSelection = QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S);
        bool keepInTray = false; // closing the window hides it in the tray
    };

    // How documents are read.
    struct Documents
    {
        bool readFootnotes = true; // a PDF's or a scan's: after the paragraph citing them, or left out
    };

    explicit ReaderSettings(const QString &fileName);

    // Every value read, defaulted and clamped to its range.
    Values load() const;
    // The stored voice index, or nothing when none was ever stored.
    std::optional<int> selectedVoice() const;
    // Writes the six keys in order; throws LecternError("Unable to write to <path>: <cause>") at the
    // first that cannot be written, leaving the keys after it as they were.
    void save(const Values &values);

    View loadView() const;
    // Throws LecternError like save().
    void saveView(const View &view);

    // Entries that cannot be used (edited by hand) are left out.
    Speech loadSpeech() const;
    // Throws LecternError like save().
    void saveSpeech(const Speech &speech);

    // A shortcut that cannot be read is the default.
    Desktop loadDesktop() const;
    // Throws LecternError like save().
    void saveDesktop(const Desktop &desktop);

    // A value that cannot be read is the default.
    Documents loadDocuments() const;
    // Throws LecternError like save().
    void saveDocuments(const Documents &documents);

    // Per engine, by its name (a voice's Vendor): -10..10, 0 for the voice's own.
    int pitch(const QString &engine) const;
    // Throws LecternError like save().
    void savePitch(const QString &engine, int pitch);

private:
    IniFile m_file;
};
