#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

// Bounds the bytes that an export's photos hold at once: a photo waits until
// its share fits beside those in flight, in the order the photos asked. A
// photo larger than the whole budget still goes, alone, so every photo is
// exported however small the budget.
class CMemoryBudget
{
public:
    explicit CMemoryBudget(qint64 limit);

    // The default of an export: a quarter of the machine's physical memory,
    // at most 1 GB.
    static qint64 defaultLimit();

    // Blocks until bytes fit (or nothing else is in flight), then takes them.
    void acquire(qint64 bytes);
    void release(qint64 bytes);

    qint64 limit() const { return m_limit; }

    // Holds a share for one scope; no budget or no bytes holds nothing.
    class Share
    {
    public:
        Share(CMemoryBudget* budget, qint64 bytes);
        ~Share();
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

    private:
        CMemoryBudget* m_budget;
        qint64 m_bytes;
    };

private:
    const qint64 m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    qint64 m_inFlight = 0;
    quint64 m_nextTicket = 0;
    quint64 m_serving = 0;
};
