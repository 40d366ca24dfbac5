/*
 * Checks CExifReader against JPEG files built in memory, which gives the test control over tags,
 * byte order and damage. Cases collect entries in an ExifBlockBuilder, pass the bytes through
 * parseExact and compare the result code and the reader's public fields. Intact files and files
 * with a single bad entry give 0; broken files give 1982 to 1985. One case reads a file written by
 * an outside tool, so the reader is not judged by the builder alone. Cases share no state.
 */
#include "ExifBlockBuilder.h"
#include "FixtureTools.h"
#include "import/CExifReader.h"
#include "TestMain.h"

#include <QTemporaryDir>

#include <cstring>
#include <memory>

using brevanta::test::ExifBlockBuilder;

namespace {

// Parses from a heap copy of exactly the file's size, so the sanitizer build
// catches any read past the end.
int parseExact(CExifReader& reader, const QByteArray& file)
{
    // At least one byte is allocated, so an empty file still gives a valid pointer; the reader is
    // told the true size, 0 in that case.
    std::unique_ptr<unsigned char[]> copy(new unsigned char[size_t(qMax(1, file.size()))]);
    std::memcpy(copy.get(), file.constData(), size_t(file.size()));
    return reader.parse(copy.get(), unsigned(file.size()));
}

// A block with a value of every kind the library shows.
ExifBlockBuilder cameraBlock(bool intel)
{
    ExifBlockBuilder b(intel);
    b.addIfd0(b.ascii(0x010F, "Fujifilm"));
    b.addIfd0(b.ascii(0x0110, "X100"));
    b.addIfd0(b.shortValue(0x0112, 6));
    b.addIfd0(b.ascii(0x013B, "Ana Lopes"));
    b.addIfd0(b.shortValue(0x4746, 4));
    b.addIfd0(b.utf16le(0x9C9B, QString::fromUtf8("Été à 中山")));
    b.addIfd0(b.utf16le(0x9C9E, QStringLiteral("Sea")));
    b.addExif(b.rationals(0x829A, {{1, 250}}));
    b.addExif(b.rationals(0x829D, {{28, 10}}));
    b.addExif(b.shortValue(0x8822, 3));
    b.addExif(b.shortValue(0x8827, 200));
    b.addExif(b.ascii(0x9003, "2021:12:31 23:59:58"));
    b.addExif(b.srationals(0x9204, {{-2, 3}}));
    b.addExif(b.rationals(0x9205, {{3, 1}}));
    b.addExif(b.rationals(0x920A, {{50, 1}}));
    // 0x19 is binary 11001: bit 0 says the flash fired and bits 3 and 4 hold the mode, 3, which
    // readsEveryField expects as flashFired and flashMode.
    b.addExif(b.shortValue(0x9209, 0x19));
    b.addExif(b.longValue(0xA002, 6000));
    b.addExif(b.shortValue(0xA003, 4000));
    // Three of the four values a lens entry normally has: 18, 55 and 35/10 = 3.5. The fourth is
    // left out, and fStopMax is expected to read 0.
    b.addExif(b.rationals(0xA432, {{18, 1}, {55, 1}, {35, 10}}));
    b.addExif(b.ascii(0xA434, "XF18-55"));
    // Two ASCII bytes fit in the entry's four-byte value field, where the letter has to come
    // first. 'S' is 0x53, so 53 00 00 00 comes from 0x00000053 in Intel order and from 0x53000000
    // in Motorola order.
    b.addGps(b.raw(1, ExifBlockBuilder::Ascii, 2, intel ? quint32('S') : quint32('S') << 24));
    b.addGps(b.rationals(2, {{31, 1}, {30, 1}, {0, 1}}));
    b.addGps(b.rationals(4, {{120, 1}, {15, 1}, {36, 1}}));
    b.addGps(b.raw(3, ExifBlockBuilder::Ascii, 2, intel ? quint32('W') : quint32('W') << 24));
    b.addGps(b.raw(5, ExifBlockBuilder::Byte, 1, intel ? 1u : 1u << 24));
    b.addGps(b.rationals(6, {{15, 1}}));
    return b;
}

// JPEG segment lengths are stored high byte first, whatever the byte order of the EXIF block
// inside: 16 gives 00 10.
QByteArray be16(int value)
{
    QByteArray out(2, '\0');
    out[0] = char((value >> 8) & 0xFF);
    out[1] = char(value & 0xFF);
    return out;
}

} // namespace

class TestExifReader : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryField_data()
    {
        QTest::addColumn<bool>("intel");
        QTest::newRow("Intel order") << true;
        QTest::newRow("Motorola order") << false;
    }

    void readsEveryField()
    {
        QFETCH(bool, intel);
        CExifReader r;
        QCOMPARE(parseExact(r, cameraBlock(intel).jpeg()), 0);
        QCOMPARE(r.intelByteOrder, intel);
        QCOMPARE(r.make, std::string("Fujifilm"));
        QCOMPARE(r.model, std::string("X100"));
        QCOMPARE(r.orientation, quint16(6));
        QCOMPARE(r.artist, std::string("Ana Lopes"));
        QCOMPARE(r.rating, quint16(4));
        QCOMPARE(QString::fromStdString(r.xpTitle), QString::fromUtf8("Été à 中山"));
        QCOMPARE(r.xpKeywords, std::string("Sea"));
        QCOMPARE(r.exposureTime, 1.0 / 250);
        QCOMPARE(r.fNumber, 2.8);
        QCOMPARE(r.exposureProgram, quint16(3));
        QCOMPARE(r.isoSpeedRatings, quint16(200));
        QCOMPARE(r.dateTimeOriginal, std::string("2021:12:31 23:59:58"));
        QCOMPARE(r.exposureBiasValue, -2.0 / 3); // signed rational
        QCOMPARE(r.maxApertureValue, 3.0);
        QCOMPARE(r.focalLength, 50.0);
        QVERIFY(r.flashFired);
        QCOMPARE(r.flashMode, quint16(3));
        QCOMPARE(r.imageWidth, 6000u);
        QCOMPARE(r.imageHeight, 4000u);
        QCOMPARE(r.lens.focalLengthMin, 18.0);
        QCOMPARE(r.lens.focalLengthMax, 55.0);
        QCOMPARE(r.lens.fStopMin, 3.5);
        QCOMPARE(r.lens.fStopMax, 0.0);
        QCOMPARE(r.lens.lensModel, std::string("XF18-55"));
        QCOMPARE(r.latDirection, 'S');
        QCOMPARE(r.gpsLatitude, -31.5);
        QCOMPARE(r.lonDirection, 'W');
        QCOMPARE(r.gpsLongitude, -(120 + 15.0 / 60 + 36.0 / 3600));
        QCOMPARE(r.gpsAltitude, -15.0);
    }

    void gpsSignInEitherOrder_data()
    {
        QTest::addColumn<bool>("referenceFirst");
        QTest::newRow("reference first") << true;
        QTest::newRow("reference after the value") << false;
    }

    // Tag 1 holds the reference and tag 2 the value. The sign must not depend on which is read
    // first: 31.5 has to turn negative even when S comes last.
    void gpsSignInEitherOrder()
    {
        QFETCH(bool, referenceFirst);
        ExifBlockBuilder b;
        b.addIfd0(b.ascii(0x0110, "M"));
        const auto reference = b.raw(1, ExifBlockBuilder::Ascii, 2, 'S');
        const auto value = b.rationals(2, {{31, 1}, {30, 1}, {0, 1}});
        b.addGps(referenceFirst ? reference : value);
        b.addGps(referenceFirst ? value : reference);
        CExifReader r;
        QCOMPARE(parseExact(r, b.jpeg()), 0);
        QCOMPARE(r.gpsLatitude, -31.5);
    }

    // A latitude of 0 can also be a real place on the equator; the direction '?' is what marks a
    // missing position.
    void noGpsDirectory()
    {
        ExifBlockBuilder b;
        b.addIfd0(b.ascii(0x0110, "M"));
        CExifReader r;
        QCOMPARE(parseExact(r, b.jpeg()), 0);
        QCOMPARE(r.gpsLatitude, 0.0);
        QCOMPARE(r.gpsLongitude, 0.0);
        QCOMPARE(r.latDirection, '?');
    }

    // A zero denominator must give 0, not infinity or NaN, also when all three parts of a latitude
    // have one.
    void zeroDenominatorReadsZero()
    {
        ExifBlockBuilder b;
        b.addExif(b.rationals(0x829D, {{28, 0}}));
        b.addGps(b.rationals(2, {{31, 0}, {30, 0}, {0, 0}}));
        CExifReader r;
        QCOMPARE(parseExact(r, b.jpeg()), 0);
        QCOMPARE(r.fNumber, 0.0);
        QCOMPARE(r.gpsLatitude, 0.0);
    }

    // The marker walk finds the EXIF block behind an XMP block and is not
    // fooled by FF E1 inside another segment's data.
    void findsExifBehindOtherSegments()
    {
        ExifBlockBuilder b;
        b.addIfd0(b.ascii(0x0110, "Behind"));
        const QByteArray xmp = ExifBlockBuilder::app1("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>");
        QByteArray app0("\xFF\xE0", 2);
        // The payload holds a fake marker and length, FF E1 00 20. A plain search for FF E1 would
        // stop here and read a 32-byte block that is not there; a walk that jumps by segment
        // length passes over it.
        const QByteArray app0Payload("JFIF\0\xFF\xE1\x00\x20" "junk", 14);
        app0 += be16(app0Payload.size() + 2) + app0Payload;
        // The text after the end marker is part of the case: the reader must accept a file that
        // does not finish with FF D9.
        const QByteArray file = QByteArray("\xFF\xD8", 2) + app0 + xmp + ExifBlockBuilder::app1(b.segment())
            + QByteArray("\xFF\xD9", 2) + QByteArray("trailing garbage");
        CExifReader r;
        QCOMPARE(parseExact(r, file), 0);
        QCOMPARE(r.model, std::string("Behind"));
    }

    // The rows fix what each code covers: 1982 a missing start or end marker, 1983 no APP1
    // segment, 1984 an unknown byte order, 1985 a wrong magic number or a length, offset or count
    // that does not fit.
    void damagedBlocks_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("result");
        const QByteArray soi("\xFF\xD8", 2);
        const QByteArray eoi("\xFF\xD9", 2);

        ExifBlockBuilder good;
        good.addIfd0(good.ascii(0x0110, "Model"));
        const QByteArray segment = good.segment();

        QTest::newRow("PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\0IHDR", 16) << 1982;
        QTest::newRow("three bytes") << QByteArray("\xFF\xD8\xFF", 3) << 1982;
        QTest::newRow("no end marker") << QByteArray("\xFF\xD8\x01\x02\x03\x04", 6) << 1982;
        // The literal is split because \x04ab would be read as one hex escape. The length of 4
        // covers itself and the two letters.
        QTest::newRow("no APP1") << soi + QByteArray("\xFF\xE0\x00\x04" "ab", 6) + eoi << 1983;
        QTest::newRow("byte order XX") << soi + ExifBlockBuilder::app1(segment.left(6) + "XX" + segment.mid(8)) + eoi << 1984;
        // Bytes 2 and 3 hold the segment length. A length of 10 leaves 8 bytes of payload, which
        // end right after the byte-order mark, before the 42.
        QByteArray shortLength = ExifBlockBuilder::app1(segment);
        shortLength[2] = 0;
        shortLength[3] = 10;
        QTest::newRow("APP1 length 10") << soi + shortLength + eoi << 1985;
        // The length field still states the full size. The end marker is put back so that the file
        // gets past the 1982 check.
        QTest::newRow("truncated APP1") << soi + ExifBlockBuilder::app1(segment).left(20) + eoi << 1985;
        QByteArray not42 = segment;
        not42[8] = 43;
        QTest::newRow("not 42") << soi + ExifBlockBuilder::app1(not42) + eoi << 1985;

        ExifBlockBuilder intel;
        QByteArray farIfd = QByteArray("Exif\0\0II", 8) + intel.u16(42) + intel.u32(0x7FFFFFF0) + QByteArray(16, '\0');
        QTest::newRow("IFD0 offset past the end") << soi + ExifBlockBuilder::app1(farIfd) + eoi << 1985;
        // In 32 bits, 0xFFFFFFFE plus the two bytes of the entry count wraps to 0 and would look
        // like a position inside the block.
        QByteArray wrapIfd = QByteArray("Exif\0\0II", 8) + intel.u16(42) + intel.u32(0xFFFFFFFE) + QByteArray(16, '\0');
        QTest::newRow("IFD0 offset that wraps") << soi + ExifBlockBuilder::app1(wrapIfd) + eoi << 1985;
        // The directory claims 65535 entries of 12 bytes, 786420 bytes in all, where 16 follow.
        QByteArray manyEntries = QByteArray("Exif\0\0II", 8) + intel.u16(42) + intel.u32(8) + intel.u16(0xFFFF)
            + QByteArray(16, '\0');
        QTest::newRow("IFD0 count past the end") << soi + ExifBlockBuilder::app1(manyEntries) + eoi << 1985;

        ExifBlockBuilder bigExif;
        bigExif.addIfd0(bigExif.ascii(0x0110, "Model"));
        bigExif.addIfd0(bigExif.raw(0x8769, ExifBlockBuilder::Long, 1, 8 + 2 + 24 + 4));
        QByteArray bigExifSegment = bigExif.segment() + bigExif.u16(0xFFFF) + QByteArray(8, '\0');
        QTest::newRow("EXIF count past the end") << soi + ExifBlockBuilder::app1(bigExifSegment) + eoi << 1985;
    }

    void damagedBlocks()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, result);
        CExifReader r;
        QCOMPARE(parseExact(r, file), result);
    }

    // Damage that a single entry carries: the entry is skipped, the file is
    // still read.
    void damagedEntries_data()
    {
        QTest::addColumn<bool>("intel");
        QTest::addColumn<quint32>("count");
        QTest::addColumn<quint32>("offset");
        QTest::newRow("count 0xFFFFFFFF") << true << 0xFFFFFFFFu << 40u;
        QTest::newRow("count 0xFFFFFFFF, Motorola") << false << 0xFFFFFFFFu << 40u;
        QTest::newRow("offset past the end") << true << 10u << 0x00FFFFFFu;
        // 0xFFFFFFFC + 10 wraps to 6 in 32 bits, so a check on the sum alone would accept it.
        QTest::newRow("offset that wraps a 32-bit sum") << true << 10u << 0xFFFFFFFCu;
        // 0x40000000 rationals of 8 bytes are 2^33 bytes, which is 0 in 32 bits and would pass a
        // size check.
        QTest::newRow("count times size overflows") << true << 0x40000000u << 40u;
    }

    void damagedEntries()
    {
        QFETCH(bool, intel);
        QFETCH(quint32, count);
        QFETCH(quint32, offset);
        ExifBlockBuilder b(intel);
        b.addIfd0(b.raw(0x0110, ExifBlockBuilder::Ascii, count, offset));
        b.addIfd0(b.raw(0x0112, ExifBlockBuilder::Short, count, offset));
        // A sound entry after two damaged ones: reading it shows that a bad entry does not end the
        // directory.
        b.addIfd0(b.ascii(0x013B, "Artist"));
        b.addExif(b.raw(0x829D, ExifBlockBuilder::Rational, count, offset));
        b.addExif(b.raw(0x9204, ExifBlockBuilder::SRational, count, offset));
        b.addGps(b.raw(2, ExifBlockBuilder::Rational, count, offset));
        CExifReader r;
        QCOMPARE(parseExact(r, b.jpeg()), 0);
        QCOMPARE(r.model, std::string());
        QCOMPARE(r.orientation, quint16(0));
        QCOMPARE(r.artist, std::string("Artist"));
        QCOMPARE(r.fNumber, 0.0);
        QCOMPARE(r.gpsLatitude, 0.0);
    }

    // The directories are read one level deep and never chained, so an IFD
    // that points to itself is read once.
    void directoryPointingToItself()
    {
        ExifBlockBuilder b;
        b.addIfd0(b.ascii(0x0110, "Loop"));
        // Offset 8 is IFD0 itself, which starts right behind the 8-byte TIFF header.
        b.addIfd0(b.raw(0x8769, ExifBlockBuilder::Long, 1, 8));
        b.addIfd0(b.raw(0x8825, ExifBlockBuilder::Long, 1, 8));
        CExifReader r;
        QCOMPARE(parseExact(r, b.jpeg()), 0);
        QCOMPARE(r.model, std::string("Loop"));
    }

    void asciiWithoutTerminator()
    {
        ExifBlockBuilder b;
        auto model = b.ascii(0x0110, "ABCDEFGH");
        // With the closing zero removed and the count lowered from 9 to 8, the reader has to stop
        // at the count and not look for a terminator.
        model.values.chop(1);
        model.count = quint32(model.values.size());
        b.addIfd0(model);
        CExifReader r;
        QCOMPARE(parseExact(r, b.jpeg()), 0);
        QCOMPARE(r.model, std::string("ABCDEFGH"));
    }

    // Every prefix and a set of one-byte changes of a valid file: any result,
    // but never a read outside the buffer (the sanitizer build checks that).
    void survivesTruncationAndBitFlips()
    {
        const QByteArray file = cameraBlock(true).jpeg();
        int successes = 0;
        for (int length = 0; length <= file.size(); ++length) {
            CExifReader r;
            QByteArray cut = file.left(length);
            // A plain prefix would lose the end marker and be refused with 1982 before its entries
            // are looked at. Writing FF D9 over its last bytes lets the cut block get further.
            if (length > 2)
                cut.replace(length - 2, 2, QByteArray("\xFF\xD9", 2));
            successes += parseExact(r, cut) == 0;
        }
        // The start and end markers stay whole for the same reason. The three values push counts,
        // types and offsets to extremes.
        for (int at = 2; at < file.size() - 2; ++at) {
            for (const char value : {char(0x00), char(0xFF), char(0x7F)}) {
                QByteArray changed = file;
                changed[at] = value;
                CExifReader r;
                parseExact(r, changed);
            }
        }
        // The first loop reaches the full length, so at least the uncut file has to parse; a
        // reader that refused everything would fail here.
        QVERIFY(successes > 0);
    }

    void clearedAfterFailureToParse()
    {
        // One reader takes both files on purpose: the second has no APP1 segment, and nothing from
        // the first may remain.
        CExifReader r;
        QCOMPARE(parseExact(r, cameraBlock(true).jpeg()), 0);
        QCOMPARE(parseExact(r, QByteArray("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xD9", 10)), 1983);
        QCOMPARE(r.model, std::string());
        QCOMPARE(r.latDirection, '?');
    }

    // A file written by a real tool, exiftool, read the same way.
    void readsExiftoolFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tool.jpg"));
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QVERIFY(image.save(path, "JPG"));
        const bool written = brevanta::test::exiftool(
                   {QStringLiteral("-Model=Pixel 7"),
                    QStringLiteral("-DateTimeOriginal=2019:05:01 10:20:30"), QStringLiteral("-ExposureCompensation=-1"),
                    QStringLiteral("-GPSLatitude=31.5"), QStringLiteral("-GPSLatitudeRef=S"),
                    QStringLiteral("-GPSLongitude=10.25"), QStringLiteral("-GPSLongitudeRef=W"),
                    QString::fromUtf8("-XPTitle=Été 中"), QStringLiteral("-IFD0:Rating=5"), path});
        if (!written)
            QSKIP("exiftool is not available");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        CExifReader r;
        QCOMPARE(parseExact(r, file.readAll()), 0);
        QCOMPARE(r.model, std::string("Pixel 7"));
        QCOMPARE(r.dateTimeOriginal, std::string("2019:05:01 10:20:30"));
        QCOMPARE(r.exposureBiasValue, -1.0);
        QCOMPARE(r.gpsLatitude, -31.5);
        QCOMPARE(r.gpsLongitude, -10.25);
        QCOMPARE(QString::fromStdString(r.xpTitle), QString::fromUtf8("Été 中"));
        QCOMPARE(r.rating, quint16(5));
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestExifReader)
#include "tst_exifreader.moc"
