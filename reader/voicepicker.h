#pragma once

#include "spobjecttoken.h"

#include <QObject>
#include <optional>

class QComboBox;
class QLocale;
class SpVoice;

// The voice box: lists the installed voices grouped under their engines and sorted by
// name (VoiceBox), so that an entry's index is its place in that order (the settings
// keep it), and gives the voice chosen in it to the reading voice. Voices the desktop's speech service lists later join the list with
// every voice keeping its index.
class VoicePicker : public QObject
{
    Q_OBJECT

public:
    VoicePicker(QComboBox *box, SpVoice *voice, QObject *parent = nullptr);

    // Lists the voices and chooses the one at `stored`, the index kept last time; with
    // none kept, the one speaking `locale`'s language. A stored voice not listed yet may
    // be one of the speech service's, which come later: it is chosen when they come,
    // unless the user chose another by then.
    void fill(std::optional<int> stored, const QLocale &locale);
    // The voice chosen, or null when there is none.
    SpObjectTokenPtr chosen() const;
    // The engine of the chosen voice, by which its pitch is kept.
    QString engine() const;

signals:
    // The reading voice is now `token`, which was chosen in the box or came with the list.
    void voiceChosen(const SpObjectTokenPtr &token);

private:
    void listVoices();
    void voicesChanged();
    int rowForLocale(const QLocale &locale) const;
    void choose();

    QComboBox *m_box;
    SpVoice *m_voice;
    SpObjectTokens m_tokens; // one reference per entry of the box, in list order
    std::optional<int> m_stillToCome; // the stored voice, not yet listed at start
};
