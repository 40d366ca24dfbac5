#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace brevanta::test {

// Writes EXIF blocks byte by byte, in either byte order, so tests can make
// exactly the block they need, damaged ones included.
class ExifBlockBuilder
{
public:
    enum Format : quint16 { Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, Undefined = 7, SLong = 9, SRational = 10 };

    struct Entry
    {
        quint16 tag = 0;
        quint16 format = Byte;
        quint32 count = 0;
        QByteArray values; // already in the block's byte order
        bool forceOffset = false; // write values at an offset even when they fit
        quint32 rawValueField = 0; // used when values is empty: the 4 value bytes
    };

    explicit ExifBlockBuilder(bool intel = true) : m_intel(intel) {}

    QByteArray u16(quint16 value) const;
    QByteArray u32(quint32 value) const;

    Entry ascii(quint16 tag, const QByteArray& text) const; // NUL added
    Entry shortValue(quint16 tag, quint16 value) const;
    Entry longValue(quint16 tag, quint32 value) const;
    Entry rationals(quint16 tag, const QList<QPair<quint32, quint32>>& values) const;
    Entry srationals(quint16 tag, const QList<QPair<qint32, qint32>>& values) const;
    Entry bytes(quint16 tag, const QByteArray& values) const;
    Entry utf16le(quint16 tag, const QString& text) const; // the XP tags, NUL added
    // An entry whose value field holds raw (an offset or a packed value).
    Entry raw(quint16 tag, quint16 format, quint32 count, quint32 valueField) const;

    void addIfd0(const Entry& entry) { m_ifd0 << entry; }
    void addExif(const Entry& entry) { m_exif << entry; }
    void addGps(const Entry& entry) { m_gps << entry; }

    // "Exif\0\0" and the TIFF structure; the EXIF and GPS directory pointers
    // are added to IFD0 when those directories have entries.
    QByteArray segment() const;
    // A minimal JPEG around the segment: SOI, APP1, EOI.
    QByteArray jpeg() const;

    // The APP1 segment (marker, length, payload) of payload.
    static QByteArray app1(const QByteArray& payload);
    // A real JPEG (from Qt's writer) with app1 inserted right after its SOI.
    static QByteArray withApp1(const QByteArray& jpegFile, const QByteArray& app1Segment);

private:
    QByteArray directory(const QList<Entry>& entries, quint32 at, QByteArray& data, quint32 dataAt) const;

    bool m_intel;
    QList<Entry> m_ifd0;
    QList<Entry> m_exif;
    QList<Entry> m_gps;
};

} // namespace brevanta::test
