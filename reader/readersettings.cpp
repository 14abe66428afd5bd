/*
 * Reads and writes the reader's options and view state in an IniFile under two sections, "Options"
 * and "View", with a default for each key that is absent. The loading methods clamp or check what
 * they read, so a hand-edited or damaged file cannot give out-of-range values. The saving methods
 * write back the same keys, except that an empty reading-view size is not written.
 */
#include "readersettings.h"

#include "textzoom.h"
#include "win32color.h"

#include <QtGlobal>

namespace {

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
    values.mainScreenColor = m_file.ReadInteger(Options, MainScreenColor, Win32Color::InfoBackground);
    values.watchClipboard = m_file.ReadBool(Options, WatchClipboard, true);
    values.showAvatar = m_file.ReadBool(Options, ShowAvatar, true);
    // Rate is kept within -10..10 and volume within 0..100, so a stored volume of 250 loads as
    // 100.
    values.voiceRate = qBound(-10, m_file.ReadInteger(Options, VoiceRate, 0), 10);
    values.voiceVolume = qBound(0, m_file.ReadInteger(Options, VoiceVolume, 50), 100);
    // No stored voice becomes -1.
    values.selectedVoice = selectedVoice().value_or(-1);
    return values;
}

std::optional<int> ReaderSettings::selectedVoice() const
{
    const QString stored = m_file.ReadString(Options, SelectedVoice, QString());
    // The null default tells an absent key apart from one that is present, so only an absent key
    // gives nullopt.
    if (stored.isNull())
        return std::nullopt;
    // -1 is the value handed to parseInteger as its fallback.
    return IniFile::parseInteger(stored, -1);
}

void ReaderSettings::save(const Values &values)
{
    m_file.WriteInteger(Options, MainScreenColor, values.mainScreenColor);
    m_file.WriteBool(Options, WatchClipboard, values.watchClipboard);
    m_file.WriteBool(Options, ShowAvatar, values.showAvatar);
    m_file.WriteInteger(Options, VoiceRate, values.voiceRate);
    m_file.WriteInteger(Options, VoiceVolume, values.voiceVolume);
    m_file.WriteInteger(Options, SelectedVoice, values.selectedVoice);
}

ReaderSettings::View ReaderSettings::loadView() const
{
    View view;
    view.readingView = m_file.ReadBool(ViewSection, ReadingView, false);
    // The text size is clamped to the zoom steps TextZoom allows.
    view.textSize = qBound(TextZoom::Smallest, m_file.ReadInteger(ViewSection, TextSize, TextZoom::ActualSize), TextZoom::Largest);
    const QSize size(m_file.ReadInteger(ViewSection, ReadingViewWidth, 0), m_file.ReadInteger(ViewSection, ReadingViewHeight, 0));
    // The size is kept only when both sides are between 1 and 32767; otherwise readingViewSize
    // keeps its default, and the reading view is then sized to fit the screen.
    if (size.width() > 0 && size.height() > 0 && size.width() <= LargestWindowSide && size.height() <= LargestWindowSide)
        view.readingViewSize = size;
    view.readingViewMaximized = m_file.ReadBool(ViewSection, ReadingViewMaximized, false);
    return view;
}

void ReaderSettings::saveView(const View &view)
{
    m_file.WriteBool(ViewSection, ReadingView, view.readingView);
    m_file.WriteInteger(ViewSection, TextSize, view.textSize);
    // An empty size writes nothing, so the size stored before stays in the file.
    if (!view.readingViewSize.isEmpty()) {
        m_file.WriteInteger(ViewSection, ReadingViewWidth, view.readingViewSize.width());
        m_file.WriteInteger(ViewSection, ReadingViewHeight, view.readingViewSize.height());
    }
    m_file.WriteBool(ViewSection, ReadingViewMaximized, view.readingViewMaximized);
}
