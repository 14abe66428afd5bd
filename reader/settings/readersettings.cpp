/*
 * Maps each group of the reader's settings onto keys of an IniFile over config.dat. Each load
 * method reads its keys one by one, takes a default when a key is missing or unreadable, and
 * clamps numbers into range. Each save method writes the same keys back one call at a time.
 * Nothing is held but the file, so every load sees the file as it is now. Pronunciation entries go
 * through PronunciationList's line form, one per numbered key, with a count beside them.
 */
#include "readersettings.h"

#include "pronunciationlist.h"
#include "win32color.h"

#include <QtGlobal>

namespace {

// Section and key names as they appear in config.dat; renaming one makes loads miss what was
// already saved under the old name.
const QString Options = QStringLiteral("Options");
const QString MainScreenColor = QStringLiteral("MainScreenColor");
const QString WatchClipboard = QStringLiteral("WatchClipboard");
const QString ShowAvatar = QStringLiteral("ShowAvatar");
const QString VoiceRate = QStringLiteral("VoiceRate");
const QString VoiceVolume = QStringLiteral("VoiceVolume");
const QString SelectedVoice = QStringLiteral("SelectedVoice");

const QString ViewSection = QStringLiteral("View");
const QString ReadingView = QStringLiteral("ReadingView");
const QString TextSize = QStringLiteral("TextSize");
const QString ReadingViewWidth = QStringLiteral("ReadingViewWidth");
const QString ReadingViewHeight = QStringLiteral("ReadingViewHeight");
const QString ReadingViewMaximized = QStringLiteral("ReadingViewMaximized");

const QString SpeechSection = QStringLiteral("Speech");
const QString SkipAddresses = QStringLiteral("SkipAddresses");
const QString VoicePerLanguage = QStringLiteral("VoicePerLanguage");
const QString PronunciationSection = QStringLiteral("Pronunciation");
const QString Count = QStringLiteral("Count");
const QString PitchSection = QStringLiteral("Pitch");

const QString DesktopSection = QStringLiteral("Desktop");
const QString SpeakSelectionShortcut = QStringLiteral("SpeakSelectionShortcut");
const QString KeepInTray = QStringLiteral("KeepInTray");

const QString DocumentsSection = QStringLiteral("Documents");
// "after" or "skip", as the converter's --footnotes takes them.
const QString Footnotes = QStringLiteral("Footnotes");
const QString SkipFootnotes = QStringLiteral("skip");
const QString FootnotesAfter = QStringLiteral("after");

// Keys are one-based: index 0 is stored as Entry1, index 4 as Entry5.
QString entryKey(int index)
{
    return QStringLiteral("Entry%1").arg(index + 1);
}

// Larger than any screen: a size beyond it is not one the window had.
constexpr int LargestWindowSide = 32767;

} // namespace

ReaderSettings::ReaderSettings(const QString &fileName)
    : m_file(fileName)
{
}

ReaderSettings::Values ReaderSettings::load() const
{
    Values values;
    // With no stored colour the default is 0x80000018, the flag plus system index 24, which
    // Win32Color resolves to the palette's tool-tip base.
    values.mainScreenColor = m_file.ReadInteger(Options, MainScreenColor, Win32Color::InfoBackground);
    values.watchClipboard = m_file.ReadBool(Options, WatchClipboard, true);
    values.showAvatar = m_file.ReadBool(Options, ShowAvatar, true);
    // A hand-edited value out of range is pulled to the nearest end rather than rejected: a stored
    // 25 loads as 10, and -40 as -10.
    values.voiceRate = qBound(-10, m_file.ReadInteger(Options, VoiceRate, 0), 10);
    values.voiceVolume = qBound(0, m_file.ReadInteger(Options, VoiceVolume, 50), 100);
    // A missing key and one that cannot be parsed both load as -1, no voice.
    values.selectedVoice = selectedVoice().value_or(-1);
    return values;
}

std::optional<int> ReaderSettings::selectedVoice() const
{
    const QString stored = m_file.ReadString(Options, SelectedVoice, QString());
    // The null default comes back when the file, section or key is missing; this is how a voice
    // never stored is told apart from a stored index.
    if (stored.isNull())
        return std::nullopt;
    return IniFile::parseInteger(stored, -1);
}

void ReaderSettings::save(const Values &values)
{
    m_file.WriteInteger(Options, MainScreenColor, values.mainScreenColor);
    m_file.WriteBool(Options, WatchClipboard, values.watchClipboard);
    m_file.WriteBool(Options, ShowAvatar, values.showAvatar);
    m_file.WriteInteger(Options, VoiceRate, values.voiceRate);
    m_file.WriteInteger(Options, VoiceVolume, values.voiceVolume);
    // -1 is written as it is, so a later selectedVoice() returns -1 rather than nothing.
    m_file.WriteInteger(Options, SelectedVoice, values.selectedVoice);
}

ReaderSettings::View ReaderSettings::loadView() const
{
    View view;
    view.readingView = m_file.ReadBool(ViewSection, ReadingView, false);
    // A missing key gives 10; stored sizes outside the range are clamped, so 4 becomes 6 and 100
    // becomes 72.
    view.textSize = qBound(View::SmallestTextSize, m_file.ReadInteger(ViewSection, TextSize, View::ActualTextSize), View::LargestTextSize);
    const QSize size(m_file.ReadInteger(ViewSection, ReadingViewWidth, 0), m_file.ReadInteger(ViewSection, ReadingViewHeight, 0));
    // Missing keys read as 0 and fail this test, as does any side over 32767, so readingViewSize
    // then stays empty, as when nothing was saved.
    if (size.width() > 0 && size.height() > 0 && size.width() <= LargestWindowSide && size.height() <= LargestWindowSide)
        view.readingViewSize = size;
    view.readingViewMaximized = m_file.ReadBool(ViewSection, ReadingViewMaximized, false);
    return view;
}

void ReaderSettings::saveView(const View &view)
{
    m_file.WriteBool(ViewSection, ReadingView, view.readingView);
    m_file.WriteInteger(ViewSection, TextSize, view.textSize);
    // An empty size writes neither key, so the last size saved stays in the file.
    if (!view.readingViewSize.isEmpty()) {
        m_file.WriteInteger(ViewSection, ReadingViewWidth, view.readingViewSize.width());
        m_file.WriteInteger(ViewSection, ReadingViewHeight, view.readingViewSize.height());
    }
    m_file.WriteBool(ViewSection, ReadingViewMaximized, view.readingViewMaximized);
}

ReaderSettings::Speech ReaderSettings::loadSpeech() const
{
    Speech speech;
    speech.skipAddresses = m_file.ReadBool(SpeechSection, SkipAddresses, false);
    speech.voicePerLanguage = m_file.ReadBool(SpeechSection, VoicePerLanguage, true);
    // A negative count reads as no entries.
    const int count = qMax(0, m_file.ReadInteger(PronunciationSection, Count, 0));
    // A count edited beyond the entries ends at the first missing one.
    for (int i = 0; i < count; ++i) {
        const QString line = m_file.ReadString(PronunciationSection, entryKey(i), QString());
        if (line.isNull())
            break;
        QString problem;
        // Lines that fromLine rejects are dropped without a report, and the entries after them
        // still load.
        if (const auto entry = PronunciationList::fromLine(line, &problem))
            speech.pronunciation.append(*entry);
    }
    return speech;
}

// The count goes last: a save that fails half way never lists an entry not yet written.
void ReaderSettings::saveSpeech(const Speech &speech)
{
    m_file.WriteBool(SpeechSection, SkipAddresses, speech.skipAddresses);
    m_file.WriteBool(SpeechSection, VoicePerLanguage, speech.voicePerLanguage);
    // Keys beyond the new count, left from a longer list, are not removed; the count written
    // afterwards keeps them from loading.
    for (int i = 0; i < speech.pronunciation.size(); ++i)
        m_file.WriteString(PronunciationSection, entryKey(i), PronunciationList::toLine(speech.pronunciation.at(i)));
    m_file.WriteInteger(PronunciationSection, Count, int(speech.pronunciation.size()));
}

ReaderSettings::Desktop ReaderSettings::loadDesktop() const
{
    Desktop desktop;
    // Kept in the portable form, so the file reads the same in any language; an empty
    // value is the user's choice of none.
    const QString shortcut = m_file.ReadString(DesktopSection, SpeakSelectionShortcut, QString());
    const QKeySequence stored = QKeySequence::fromString(shortcut, QKeySequence::PortableText);
    // A key present but blank clears the shortcut. A sequence of exactly one known key combination
    // replaces the default. Anything else keeps Ctrl+Alt+S: a missing key, which parses to an
    // empty sequence, or a sequence of several chords.
    if (!shortcut.isNull() && shortcut.trimmed().isEmpty())
        desktop.speakSelection = QKeySequence();
    else if (stored.count() == 1 && stored[0].key() != Qt::Key_unknown)
        desktop.speakSelection = stored;
    desktop.keepInTray = m_file.ReadBool(DesktopSection, KeepInTray, false);
    return desktop;
}

void ReaderSettings::saveDesktop(const Desktop &desktop)
{
    // An empty sequence is written as an empty string, which loadDesktop reads back as no shortcut
    // rather than the default.
    m_file.WriteString(DesktopSection, SpeakSelectionShortcut, desktop.speakSelection.toString(QKeySequence::PortableText));
    m_file.WriteBool(DesktopSection, KeepInTray, desktop.keepInTray);
}

ReaderSettings::Documents ReaderSettings::loadDocuments() const
{
    Documents documents;
    // Only the exact text skip, after trimming, turns footnotes off; a missing key, after, or any
    // other text such as Skip keeps them.
    documents.readFootnotes = m_file.ReadString(DocumentsSection, Footnotes, FootnotesAfter).trimmed() != SkipFootnotes;
    return documents;
}

void ReaderSettings::saveDocuments(const Documents &documents)
{
    m_file.WriteString(DocumentsSection, Footnotes, documents.readFootnotes ? FootnotesAfter : SkipFootnotes);
}

int ReaderSettings::pitch(const QString &engine) const
{
    // Each engine name is a key of its own in [Pitch], so an engine never set reads 0.
    return qBound(-10, m_file.ReadInteger(PitchSection, engine, 0), 10);
}

void ReaderSettings::savePitch(const QString &engine, int pitch)
{
    // Written unclamped; pitch() clamps it when read back.
    m_file.WriteInteger(PitchSection, engine, pitch);
}
