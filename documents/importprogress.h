#pragma once

#include <QtGlobal>
#include <atomic>
#include <functional>

// Shared by an import running off the window's thread and the window that waits for it:
// the import says how far it has got, the window may ask it to stop.
class ImportProgress
{
public:
    // `report` is called with 0..100 from the importing thread.
    explicit ImportProgress(std::function<void(int)> report = {});

    // Called by the window's thread; the import stops at its next step.
    void cancel();
    bool isCanceled() const;

    // `done` of `total` steps are done; may be called from several threads of one import.
    // Throws ImportCanceled once cancel() was called.
    void step(qint64 done, qint64 total);

private:
    std::function<void(int)> m_report;
    std::atomic<bool> m_canceled = false;
    std::atomic<int> m_lastPercent = -1;
};

// Thrown by ImportProgress::step() when the import was cancelled.
struct ImportCanceled
{
};
