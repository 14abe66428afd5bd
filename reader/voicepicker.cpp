#include "voicepicker.h"

#include "application.h"
#include "spvoice.h"
#include "voicebox.h"

#include <QComboBox>
#include <QLocale>

VoicePicker::VoicePicker(QComboBox *box, SpVoice *voice, QObject *parent)
    : QObject(parent)
    , m_box(box)
    , m_voice(voice)
{
    connect(m_box, &QComboBox::activated, this, [this] {
        m_stillToCome.reset(); // the user's own choice
        reportErrors([this] { choose(); }, m_box->window());
    });
    connect(m_voice, &SpVoice::VoicesChanged, this, [this] { reportErrors([this] { voicesChanged(); }, m_box->window()); });
}

void VoicePicker::fill(std::optional<int> stored, const QLocale &locale)
{
    listVoices();
    if (m_box->count() == 0)
        return;
    if (!stored) {
        m_box->setCurrentIndex(rowForLocale(locale));
    } else {
        // A voice removed since the last save, or none chosen, falls back to the first;
        // one of the speech service's, which come later, may still come.
        m_box->setCurrentIndex(*stored >= 0 && *stored < m_box->count() ? *stored : 0);
        if (*stored >= m_box->count())
            m_stillToCome = *stored;
    }
    choose();
}

SpObjectTokenPtr VoicePicker::chosen() const
{
    const int index = m_box->currentIndex();
    return index < 0 ? nullptr : m_tokens.at(index);
}

QString VoicePicker::engine() const
{
    const SpObjectTokenPtr token = chosen();
    return token ? token->GetAttribute(QStringLiteral("Vendor")) : QString();
}

// The speech service's voices joined the list: their group comes after the others, so
// every voice keeps its index.
void VoicePicker::voicesChanged()
{
    const SpObjectTokenPtr before = chosen();
    const QString id = before ? before->Id() : QString();
    listVoices();
    const auto kept = std::find_if(m_tokens.cbegin(), m_tokens.cend(),
                                   [&id](const SpObjectTokenPtr &token) { return token->Id() == id; });
    int row = kept != m_tokens.cend() ? int(kept - m_tokens.cbegin()) : 0;
    // The voice chosen last time, if it was one of them and the user picked none since.
    if (m_stillToCome && *m_stillToCome < m_box->count())
        row = *m_stillToCome;
    m_stillToCome.reset();
    m_box->setCurrentIndex(row);
    choose();
}

void VoicePicker::listVoices()
{
    m_tokens = VoiceBox::fill(m_box, m_voice->GetVoices(QString(), QString()));
}

// Before any voice has been chosen, the one speaking the user's language: the list
// starts with voices most users cannot follow.
int VoicePicker::rowForLocale(const QLocale &locale) const
{
    const QString tag = locale.bcp47Name();
    const QStringList wanted{tag, tag.section(QLatin1Char('-'), 0, 0), QStringLiteral("en-US"), QStringLiteral("en")};
    for (const QString &language : wanted) {
        for (int row = 0; row < m_tokens.size(); ++row) {
            if (m_tokens.at(row)->GetAttribute(QStringLiteral("Language")).compare(language, Qt::CaseInsensitive) == 0)
                return row;
        }
    }
    return 0;
}

void VoicePicker::choose()
{
    const SpObjectTokenPtr token = chosen();
    if (!token)
        return;
    m_voice->setVoice(token);
    emit voiceChosen(token);
}
