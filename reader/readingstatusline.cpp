/*
 * Keeps the latest progress text, continue offer and sleep-timer text from the signals of the
 * session and the sleep timer, and after each signal redraws the label from all three. The offer
 * is shown as a link only while there is no progress text; otherwise the non-empty texts are
 * joined by a middle dot.
 */
#include "readingstatusline.h"

#include "linklabel.h"
#include "readingsession.h"
#include "sleeptimer.h"

#include <QStringList>

ReadingStatusLine::ReadingStatusLine(LinkLabel *label, const ReadingSession *session, const SleepTimer *sleepTimer, QObject *parent)
    : QObject(parent)
    , m_label(label)
{
    // What the session tells next takes the offer's place.
    connect(session, &ReadingSession::progressChanged, this, [this](const QString &status) {
        m_progress = status;
        m_offer.reset();
        show();
    });
    connect(session, &ReadingSession::continueOffered, this, [this](int sentence, int count) {
        m_offer = Offer{sentence, count};
        show();
    });
    connect(sleepTimer, &SleepTimer::statusChanged, this, [this](const QString &status) {
        m_sleep = status;
        show();
    });
}

void ReadingStatusLine::show()
{
    const QString separator = QStringLiteral(" \u00b7 ");
    // With an offer of sentence 5 of 20 and a sleep text "10 min", this shows the link "Continue
    // from sentence 5 of 20" followed by " · 10 min".
    if (m_offer && m_progress.isEmpty()) {
        const QString after = m_sleep.isEmpty() ? QString() : separator + m_sleep;
        m_label->showLink(QStringLiteral("continue"), tr("Continue from sentence %1 of %2").arg(m_offer->sentence).arg(m_offer->count), after);
        return;
    }
    QStringList parts;
    for (const QString &part : {m_progress, m_sleep}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    // With both texts empty this clears the label; the text is escaped as HTML.
    m_label->setText(parts.join(separator).toHtmlEscaped());
}
