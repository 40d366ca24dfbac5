/*
 * Turns the marked bits into ranks: rank() stores the running count that slot() builds on and
 * colours() reserves by.
 */
#include "editor/CColourSlots.h"

namespace {

constexpr size_t kWords = size_t(1) << 18; // 2^24 colours, 64 a word

} // namespace

CColourSlots::CColourSlots()
    : m_seen(kWords, 0)
    , m_below(kWords, 0)
{
}

void CColourSlots::rank()
{
    quint32 count = 0;
    for (size_t word = 0; word < m_seen.size(); ++word) {
        m_below[word] = count;
        count += bits(m_seen[word]);
    }
    m_count = count;
}

std::vector<quint32> CColourSlots::colours() const
{
    std::vector<quint32> out;
    out.reserve(m_count);
    // Lowest bit first gives ascending keys, hence slot order: word 2, bit 5 is 2 << 6 | 5 = 133.
    for (size_t word = 0; word < m_seen.size(); ++word)
        for (quint64 rest = m_seen[word]; rest; rest &= rest - 1)
            out.push_back(quint32(word << 6 | size_t(lowest(rest))));
    return out;
}
