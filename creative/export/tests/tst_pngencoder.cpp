/*
 * Encodes pictures built in memory, reads the bytes back with Qt's PNG reader and compares the
 * two. One generator with a fixed seed makes the pictures, so a failure repeats with the same
 * pixels. The data-driven test covers pixel formats and both ways of handing a picture over; the
 * others attach a profile, resolution, texts or an offset to a generated picture and look for them
 * after the round trip. For the texts and the offset, Qt's own writer gives a second file to
 * compare with.
 */
#include "TestMain.h"
#include "export/CPngEncoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QImageReader>

// Makes the format usable as a column of test data, which needs a type known to Qt's meta-type
// system.
Q_DECLARE_METATYPE(QImage::Format)

// The PNG encoder against Qt's own PNG reader: every pixel comes back.
class TestPngEncoder : public QObject
{
    Q_OBJECT

    // The picture of an encoded file, as Qt's reader reads it.
    static QImage decoded(const QByteArray& file)
    {
        // Data that cannot be read gives a null image, not an error; the caller notices it in what
        // it compares next.
        return QImage::fromData(file, "png");
    }

    // Gradients, noise and (with alpha) a ramp of transparency.
    static QImage picture(int width, int height, QImage::Format format)
    {
        QImage argb(width, height, QImage::Format_ARGB32);
        // Fixed and nonzero: from 0 the xor and shift steps would give nothing but 0.
        quint32 state = 2463534242u;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                // At width 17 the last column gives 16 * 255 / 16 = 255; qMax keeps the one-pixel
                // picture from dividing by zero. Alpha wraps at 256, but at 64 by 48 it only
                // reaches 63 + 47 = 110, so no pixel there is opaque.
                argb.setPixel(x, y, qRgba((x * 255) / qMax(1, width - 1), (y * 255) / qMax(1, height - 1),
                                          int(state & 255), (x + y) % 256));
            }
        }
        return argb.convertToFormat(format);
    }

private slots:
    void pixelsComeBack_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // Handed over with std::move, as the export does: the encoder lets it go early.
        QTest::addColumn<bool>("handOver");
        QTest::newRow("opaque RGB32") << QImage::Format_RGB32 << 300 << 200 << false;
        QTest::newRow("opaque RGB32, handed over") << QImage::Format_RGB32 << 301 << 203 << true;
        // A row is 17 * 3 = 51 bytes, which QImage pads to 52: an encoder that took rows as
        // contiguous would shift each following row by a byte.
        QTest::newRow("RGB888, odd width") << QImage::Format_RGB888 << 17 << 5 << false;
        QTest::newRow("RGB888, handed over") << QImage::Format_RGB888 << 17 << 5 << true;
        QTest::newRow("16-bit RGB") << QImage::Format_RGB16 << 33 << 9 << false;
        QTest::newRow("with alpha") << QImage::Format_ARGB32 << 64 << 48 << false;
        // PNG stores colours not multiplied by alpha, so this row needs a conversion on the way
        // out.
        QTest::newRow("premultiplied alpha") << QImage::Format_ARGB32_Premultiplied << 64 << 48 << true;
        QTest::newRow("grey") << QImage::Format_Grayscale8 << 31 << 7 << true;
        QTest::newRow("one pixel") << QImage::Format_RGB32 << 1 << 1 << false;
        QTest::newRow("16 bits a channel") << QImage::Format_RGBA64 << 20 << 10 << false;
    }

    void pixelsComeBack()
    {
        QFETCH(QImage::Format, format);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, handOver);
        const QImage original = picture(width, height, format);
        QString error;
        // A deep copy, so given alone owns its pixels: moving it can really free them, and
        // original stays whole for the comparisons.
        QImage given = original.copy();
        QByteArray file = handOver ? CPngEncoder::encode(std::move(given), &error) : CPngEncoder::encode(given, &error);
        QVERIFY2(!file.isEmpty(), qPrintable(error));
        if (!handOver) // the caller's picture is the caller's
            QCOMPARE(given, original);

        QBuffer buffer(&file);
        QImageReader reader(&buffer);
        // Detected from the bytes, as the reader was given no format. It has to be asked before
        // read(), after which there may be no image left to detect.
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage back = reader.read();
        QVERIFY2(!back.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(back.size(), original.size());
        QCOMPARE(back.hasAlphaChannel(), original.hasAlphaChannel());
        // Compared in its own format, without narrowing to 8 bits a channel as below.
        if (format == QImage::Format_RGBA64) {
            QCOMPARE(back.convertToFormat(QImage::Format_RGBA64), original);
            return;
        }
        // The reader picks the format it returns, and QImage counts images of different formats as
        // unequal, so both sides are brought to one format first.
        const QImage::Format common = original.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        QCOMPARE(back.convertToFormat(common), original.convertToFormat(common));
    }

    void profileAndResolutionAreKept()
    {
        QImage original = picture(40, 30, QImage::Format_RGB32);
        // Only labels the pixels; setColorSpace converts none of them.
        original.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
        original.setDotsPerMeterX(11811); // 300 dpi
        original.setDotsPerMeterY(11811);
        const QImage back = decoded(CPngEncoder::encode(original));
        QCOMPARE(back.colorSpace(), QColorSpace(QColorSpace::AdobeRgb));
        // PNG keeps the resolution as whole pixels per metre, so the value comes back exactly.
        QCOMPARE(back.dotsPerMeterX(), 11811);
        QCOMPARE(back.dotsPerMeterY(), 11811);
    }

    // What Qt's own writer keeps, ours keeps: the texts (short, long and
    // beyond Latin-1) and the offset.
    void textsAndOffsetAreKeptAsQtKeepsThem()
    {
        QImage original = picture(24, 16, QImage::Format_RGB32);
        original.setText(QStringLiteral("Title"), QStringLiteral("Harbour at dawn"));
        original.setText(QStringLiteral("Description"), QString(3000, QLatin1Char('d')));
        original.setText(QStringLiteral("Comment"), QStringLiteral("Straße, 東京, ☀"));
        original.setOffset(QPoint(12, -3));
        QByteArray qts;
        QBuffer buffer(&qts);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(QImageWriter(&buffer, "png").write(original));
        const QImage back = decoded(CPngEncoder::encode(original));
        const QImage reference = decoded(qts);
        QVERIFY(!back.isNull());
        QStringList keys = back.textKeys();
        QStringList referenceKeys = reference.textKeys();
        keys.sort();
        referenceKeys.sort();
        // Sorted first, because only the set of keys matters, not the order in which each file
        // lists them.
        QCOMPARE(keys, referenceKeys);
        for (const QString& key : original.textKeys())
            QCOMPARE(back.text(key), original.text(key));
        QCOMPARE(back.offset(), reference.offset());
        // Checked against the value too: had both writers dropped the offset, the comparison above
        // would still hold.
        QCOMPARE(back.offset(), QPoint(12, -3));
    }

    // A grey picture's RGB profile is kept (the file is written as RGB),
    // and the picture looks as it did.
    void greyPictureKeepsItsProfile()
    {
        QImage original = picture(30, 20, QImage::Format_Grayscale8);
        original.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
        const QImage back = decoded(CPngEncoder::encode(original));
        QCOMPARE(back.colorSpace(), QColorSpace(QColorSpace::AdobeRgb));
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), original.convertToFormat(QImage::Format_RGB32));
    }

    // Writing is the caller's (COutputFile, with its own tests); a picture
    // that is not there gives no file and a reason.
    void nullPictureGivesNoFile()
    {
        QString error;
        QVERIFY(CPngEncoder::encode(QImage(), &error).isEmpty());
        QVERIFY(!error.isEmpty());
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestPngEncoder)
#include "tst_pngencoder.moc"
