#pragma once

#include <QKeySequence>
#include <QObject>
#include <memory>

// A key combination that works whichever program has the focus.
class GlobalShortcut : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Off,         // no combination set
        Active,      // pressing it anywhere emits activated()
        Taken,       // another program holds the combination
        Unsupported, // the combination has a key the desktop cannot be asked for
        Unavailable, // the desktop turned out to offer no such shortcuts
        Unassigned,  // the desktop took the shortcut but gave it no keys yet
    };

    // The kind this desktop offers, or null when it offers none.
    static std::unique_ptr<GlobalShortcut> create();

    // Replaces the combination; an empty one turns the shortcut off.
    virtual void setShortcut(const QKeySequence &shortcut) = 0;
    QKeySequence shortcut() const { return m_shortcut; }
    State state() const { return m_state; }
    // How the desktop describes the keys it gave the shortcut ("Ctrl+Alt+S"), where the
    // desktop decides them; empty elsewhere and while it gave none.
    QString desktopKeys() const { return m_desktopKeys; }

signals:
    void activated();
    void stateChanged();

protected:
    void setShortcutState(const QKeySequence &shortcut, State state, const QString &desktopKeys = QString());

private:
    QKeySequence m_shortcut;
    State m_state = State::Off;
    QString m_desktopKeys;
};
