#pragma once

#include <QObject>
#include <QString>

// What is new on the clipboard for the reader to speak. Only what is copied after the
// watching began counts: the copy already there at start was made for some other
// purpose. Copies made in this program (its own text selected and copied) do not count,
// nor what a password manager marks as secret, nor a single character. A copy is taken
// once; copying the same text again makes it new again.
class ClipboardWatcher : public QObject
{
    Q_OBJECT

public:
    explicit ClipboardWatcher(QObject *parent = nullptr);

    // The text of a copy not taken before, or an empty string.
    QString takeNewCopy();
    // Takes what is on the clipboard now for a copy already taken.
    void ignoreCurrent();

private:
    static QString currentText();
    void clipboardChanged();

    QString m_taken; // the copy taken last, or found at start
    bool m_fromStart = true; // no copy has been made since the copy found at start
};
