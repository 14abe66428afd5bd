#include "speechservice.h"

#include <QEventLoop>

void SpeechService::waitUntilSpoken(int streamNumber)
{
    if (!m_unfinished.contains(streamNumber))
        return;
    QEventLoop loop;
    connect(this, &SpeechService::done, &loop, [&loop, streamNumber](int finished) {
        if (finished == streamNumber)
            loop.quit();
    });
    // User input goes on, so that a paused voice can be resumed or stopped.
    loop.exec();
}
