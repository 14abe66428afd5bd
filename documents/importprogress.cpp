#include "importprogress.h"

ImportProgress::ImportProgress(std::function<void(int)> report)
    : m_report(std::move(report))
{
}

void ImportProgress::cancel()
{
    m_canceled = true;
}

bool ImportProgress::isCanceled() const
{
    return m_canceled;
}

void ImportProgress::step(qint64 done, qint64 total)
{
    if (m_canceled)
        throw ImportCanceled();
    const int percent = total > 0 ? int(qBound(qint64(0), done * 100 / total, qint64(100))) : 0;
    // Reported once per percent: a book of ten thousand pages need not send ten thousand.
    if (m_report && m_lastPercent.exchange(percent) != percent)
        m_report(percent);
}
