#include "export/CMemoryBudget.h"

#include <algorithm>

#include <unistd.h>

CMemoryBudget::CMemoryBudget(qint64 limit)
    : m_limit(std::max<qint64>(1, limit))
{
}

qint64 CMemoryBudget::defaultLimit()
{
    // Past a gigabyte the cores, not the memory, set an export's pace (six
    // camera photos of 24 megapixels are encoded at once), and the rest of
    // the desktop keeps its memory.
    constexpr qint64 kMost = qint64(1) << 30;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return kMost;
    return std::min(kMost, qint64(pages) * qint64(pageSize) / 4);
}

void CMemoryBudget::acquire(qint64 bytes)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Tickets keep the order of asking, so a large photo is not passed over
    // again and again by smaller ones.
    const quint64 ticket = m_nextTicket++;
    m_changed.wait(lock, [&] {
        return ticket == m_serving && (m_inFlight == 0 || m_inFlight + bytes <= m_limit);
    });
    m_inFlight += bytes;
    ++m_serving;
    lock.unlock();
    m_changed.notify_all();
}

void CMemoryBudget::release(qint64 bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_inFlight -= bytes;
    }
    m_changed.notify_all();
}

CMemoryBudget::Share::Share(CMemoryBudget* budget, qint64 bytes)
    : m_budget(bytes > 0 ? budget : nullptr)
    , m_bytes(bytes)
{
    if (m_budget)
        m_budget->acquire(m_bytes);
}

CMemoryBudget::Share::~Share()
{
    if (m_budget)
        m_budget->release(m_bytes);
}
