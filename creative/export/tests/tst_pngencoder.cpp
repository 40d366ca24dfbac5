#include "TestMain.h"
#include "export/CPngEncoder.h"

#include <QColorSpace>
#include <QImageWriter>
#include <QImageReader>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

Q_DECLARE_METATYPE(QImage::Format)

// The PNG encoder against Qt's own PNG reader: every pixel comes back.
class TestPngEncoder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // Gradients, noise and (with alpha) a ramp of transparency.
    static QImage picture(int width, int height, QImage::Format format)
    {
        QImage argb(width, height, QImage::Format_ARGB32);
        quint32 state = 2463534242u;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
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
        QTest::newRow("RGB888, odd width") << QImage::Format_RGB888 << 17 << 5 << false;
        QTest::newRow("RGB888, handed over") << QImage::Format_RGB888 << 17 << 5 << true;
        QTest::newRow("16-bit RGB") << QImage::Format_RGB16 << 33 << 9 << false;
        QTest::newRow("with alpha") << QImage::Format_ARGB32 << 64 << 48 << false;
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
        const QString path = m_folder.filePath(QString(QTest::currentDataTag()) + ".png");
        QString error;
        QImage given = original.copy();
        const bool written = handOver ? CPngEncoder::write(std::move(given), path, &error)
                                      : CPngEncoder::write(given, path, &error);
        QVERIFY2(written, qPrintable(error));
        if (!handOver) // the caller's picture is the caller's
            QCOMPARE(given, original);

        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage back = reader.read();
        QVERIFY2(!back.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(back.size(), original.size());
        QCOMPARE(back.hasAlphaChannel(), original.hasAlphaChannel());
        if (format == QImage::Format_RGBA64) {
            QCOMPARE(back.convertToFormat(QImage::Format_RGBA64), original);
            return;
        }
        const QImage::Format common = original.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        QCOMPARE(back.convertToFormat(common), original.convertToFormat(common));
    }

    void profileAndResolutionAreKept()
    {
        QImage original = picture(40, 30, QImage::Format_RGB32);
        original.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
        original.setDotsPerMeterX(11811); // 300 dpi
        original.setDotsPerMeterY(11811);
        const QString path = m_folder.filePath("profile.png");
        QVERIFY(CPngEncoder::write(original, path));
        const QImage back(path);
        QCOMPARE(back.colorSpace(), QColorSpace(QColorSpace::AdobeRgb));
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
        const QString ours = m_folder.filePath("texts.png");
        const QString qts = m_folder.filePath("texts-qt.png");
        QVERIFY(CPngEncoder::write(original, ours));
        QVERIFY(QImageWriter(qts, "png").write(original));
        const QImage back(ours);
        const QImage reference(qts);
        QVERIFY(!back.isNull());
        QStringList keys = back.textKeys();
        QStringList referenceKeys = reference.textKeys();
        keys.sort();
        referenceKeys.sort();
        QCOMPARE(keys, referenceKeys);
        for (const QString& key : original.textKeys())
            QCOMPARE(back.text(key), original.text(key));
        QCOMPARE(back.offset(), reference.offset());
        QCOMPARE(back.offset(), QPoint(12, -3));
    }

    // A grey picture's RGB profile is kept (the file is written as RGB),
    // and the picture looks as it did.
    void greyPictureKeepsItsProfile()
    {
        QImage original = picture(30, 20, QImage::Format_Grayscale8);
        original.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
        const QString path = m_folder.filePath("grey-profile.png");
        QVERIFY(CPngEncoder::write(original, path));
        const QImage back(path);
        QCOMPARE(back.colorSpace(), QColorSpace(QColorSpace::AdobeRgb));
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), original.convertToFormat(QImage::Format_RGB32));
    }

    // A write the disk refuses says why. /dev/full takes the file's bytes
    // through the same path and answers every one "no space left".
    void aFullDiskIsNamedAsTheReason()
    {
        const QString full = QStringLiteral("/dev/full");
        if (!QFileInfo(full).isWritable())
            QSKIP("no writable /dev/full here");
        // Larger than the file's buffer, and small enough to fail only at the end.
        for (const int side : {300, 4}) {
            QString error;
            QVERIFY(!CPngEncoder::write(picture(side, side, QImage::Format_RGB32), full, &error));
            QCOMPARE(error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        }
        QVERIFY(QFileInfo::exists(full)); // a device is never removed
    }

    void unwritablePlaceFailsAndLeavesNothing()
    {
        const QString path = m_folder.filePath("missing/folder/photo.png");
        QString error;
        QVERIFY(!CPngEncoder::write(picture(8, 8, QImage::Format_RGB32), path, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!CPngEncoder::write(QImage(), m_folder.filePath("null.png"), &error));
        QVERIFY(!QFileInfo::exists(m_folder.filePath("null.png")));
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestPngEncoder)
#include "tst_pngencoder.moc"
