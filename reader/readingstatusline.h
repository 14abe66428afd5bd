#pragma once

#include <QObject>
#include <QString>
#include <optional>

class LinkLabel;
class ReadingSession;
class SleepTimer;

// The line under the text: how far the reading has come, or the offer to continue it,
// and the sleep timer's time left after either.
class ReadingStatusLine : public QObject
{
    Q_OBJECT

public:
    ReadingStatusLine(LinkLabel *label, const ReadingSession *session, const SleepTimer *sleepTimer, QObject *parent = nullptr);

private:
    struct Offer
    {
        int sentence;
        int count;
    };

    void show();

    LinkLabel *m_label;
    QString m_progress;
    std::optional<Offer> m_offer;
    QString m_sleep;
};
