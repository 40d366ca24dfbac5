#pragma once

#include <QtGlobal>

#include <vector>

// Which of the 2^24 colours (24-bit keys, red in the high byte) occur in a
// picture, one bit each, and the number of colours below each 64-colour
// word: a colour's slot is its rank among the colours that occur, so a
// table over the colours of a picture takes 3 MB instead of 64. A chain of
// per-colour maps then runs once per distinct colour instead of per pixel.
class CColourSlots
{
public:
    CColourSlots();

    // Marks a colour as occurring; call rank() once every colour is marked.
    void mark(quint32 key) { m_seen[key >> 6] |= quint64(1) << (key & 63); }
    void rank();

    quint32 count() const { return m_count; }
    quint32 slot(quint32 key) const
    {
        const quint64 word = m_seen[key >> 6];
        return m_below[key >> 6] + bits(word & ((quint64(1) << (key & 63)) - 1));
    }
    // The colours that occur, in slot order.
    std::vector<quint32> colours() const;

private:
    static quint32 bits(quint64 v)
    {
        v = v - ((v >> 1) & 0x5555555555555555ull);
        v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
        v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
        return quint32((v * 0x0101010101010101ull) >> 56);
    }
    static int lowest(quint64 v) { return int(bits((v & (~v + 1)) - 1)); }

    std::vector<quint64> m_seen;
    std::vector<quint32> m_below;
    quint32 m_count = 0;
};
