/*
 * Exercises Clipmora from outside: frames go in through Init, AddMat and Close, and ffprobe or
 * ffmpeg then reads the finished file. Expected values are compared with what those tools report,
 * so both must be runnable for the success cases to pass. Output goes to a QTemporaryDir local to
 * the test function, which removes it on return. The helpers return plain values and leave the
 * checking to the slots, because a failed QVERIFY returns only from the function it stands in.
 */
#include "TestMain.h"

#include "Clipmora.h"
#include "FixtureTools.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <opencv2/core.hpp>

using brevanta::test::runTool;

namespace {

// The first video stream as ffprobe reports it, frames counted.
QJsonObject probe(const QString& file)
{
    // With -count_frames ffprobe decodes the stream, so nb_read_frames is what could be read and
    // not what a header claims. It arrives as a JSON string, hence the comparisons with "30". A
    // failed run or an empty stream list gives an empty object, whose fields then fail the
    // caller's comparisons.
    QByteArray out;
    if (!runTool("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                             "stream=codec_name,width,height,r_frame_rate,nb_read_frames", "-of", "json", file},
                 &out))
        return {};
    return QJsonDocument::fromJson(out).object().value("streams").toArray().first().toObject();
}

// Stops at the first frame refused. The size is independent of the one given to Init, which lets a
// caller feed frames that need scaling.
bool writeFrames(Clipmora& writer, int count, cv::Size size)
{
    for (int i = 0; i < count; ++i) {
        // Channels are in BGR order and change with i, so neighbouring frames differ: frame 10 is
        // (50, 128, 205).
        cv::Mat frame(size, CV_8UC3, cv::Scalar(i * 5 % 255, 128, 255 - i * 5 % 255));
        if (!writer.AddMat(frame))
            return false;
    }
    return true;
}

// The file's bit rate, bits a second, as ffprobe reads its container.
double fileBitRate(const QString& file)
{
    QByteArray out;
    if (!runTool("ffprobe", {"-v", "error", "-show_entries", "format=bit_rate", "-of", "default=nw=1:nk=1", file}, &out))
        return -1.0;
    // Text that is not a number becomes 0; like the -1 above, that lies below the lower bounds the
    // rate test checks.
    return out.trimmed().toDouble();
}

} // namespace

// Qt Test runs a slot once for each row its _data twin adds, and a failed check ends that row
// only.
class TestVideoWriter : public QObject
{
    Q_OBJECT

private slots:
    void everyOfferedCodecWritesAFileFfmpegReadsAndCopies_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("codec");
        // Suffix, code given to Init, codec name ffprobe must report. Codes recur under several
        // suffixes because acceptance depends on the pair: FLV1 is expected to work in mkv here
        // and to be refused in mp4 further down.
        const QList<QStringList> offered = {
            {"mp4", "XVID", "mpeg4"},      {"mp4", "DIVX", "mpeg4"},     {"mkv", "XVID", "mpeg4"},
            {"mkv", "PIM1", "mpeg1video"}, {"mkv", "MJPG", "mjpeg"},     {"mkv", "DIV3", "msmpeg4v3"},
            {"mkv", "DIVX", "mpeg4"},      {"mkv", "FLV1", "flv1"},      {"mkv", "MP42", "msmpeg4v2"},
            {"mov", "XVID", "mpeg4"},      {"mov", "MPEG-2", "mpeg2video"}, {"avi", "XVID", "mpeg4"},
            {"avi", "DIVX", "mpeg4"},
        };
        for (const QStringList& row : offered)
            QTest::newRow(qPrintable(row[0] + " " + row[1])) << row[0] << row[1] << row[2];
    }

    void everyOfferedCodecWritesAFileFfmpegReadsAndCopies()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, code);
        QFETCH(QString, codec);
        QTemporaryDir dir;
        const QString file = dir.filePath("show with space." + suffix);
        Clipmora writer;
        QVERIFY2(writer.Init(QFile::encodeName(file).toStdString(), code.toStdString(), 25.0, QSize(320, 240)),
                 writer.lastError().c_str());
        QVERIFY(writeFrames(writer, 30, cv::Size(320, 240)));
        // Must precede the probe, since the file is complete only after Close.
        QVERIFY(writer.Close());

        const QJsonObject stream = probe(file);
        QCOMPARE(stream.value("codec_name").toString(), codec);
        QCOMPARE(stream.value("width").toInt(), 320);
        QCOMPARE(stream.value("height").toInt(), 240);
        QCOMPARE(stream.value("r_frame_rate").toString(), QStringLiteral("25/1"));
        QCOMPARE(stream.value("nb_read_frames").toString(), QStringLiteral("30"));

        const QString copy = dir.filePath("copy." + suffix);
        // Stream copy moves the packets into a new container without decoding them, so this tests
        // the written timestamps and headers as well as the pictures.
        QVERIFY(runTool("ffmpeg", {"-nostdin", "-v", "error", "-i", file, "-c", "copy", copy}));
        QCOMPARE(probe(copy).value("nb_read_frames").toString(), QStringLiteral("30"));
    }

    void rateAndSizeAreHonouredAndOtherFrameSizesScaled()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("ntsc.mkv");
        Clipmora writer;
        // 29.97 has to be stored as the exact NTSC fraction 30000/1001, not 2997/100. The code is
        // in lower case here, so case must not matter.
        QVERIFY2(writer.Init(QFile::encodeName(file).toStdString(), "xvid", 29.97, QSize(640, 360)),
                 writer.lastError().c_str());
        QVERIFY(writeFrames(writer, 12, cv::Size(1280, 720)));
        QCOMPARE(writer.framesWritten(), 12);
        QVERIFY(writer.Close());
        const QJsonObject stream = probe(file);
        QCOMPARE(stream.value("r_frame_rate").toString(), QStringLiteral("30000/1001"));
        QCOMPARE(stream.value("width").toInt(), 640);
        QCOMPARE(stream.value("nb_read_frames").toString(), QStringLiteral("12"));
    }

    void theBitRateAskedForIsTheOneWritten_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("XVID") << "XVID";
        QTest::newRow("H264") << "H264";
    }

    void theBitRateAskedForIsTheOneWritten()
    {
        QFETCH(QString, code);
        QTemporaryDir dir;
        // Noise, drifting a little each frame: no rate the encoder is asked
        // for is more than it can spend.
        cv::Mat noise(400, 680, CV_8UC3);
        // The upper bound is exclusive, so the values run from 0 to 255.
        cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(256));
        double written[2] = {};
        const int rates[2] = {2000, 15000};
        for (int r = 0; r < 2; ++r) {
            const QString file = dir.filePath(QString("at %1.mp4").arg(rates[r]));
            Clipmora writer;
            QVERIFY2(writer.Init(QFile::encodeName(file).toStdString(), code.toStdString(), 25.0, QSize(640, 360),
                                 rates[r]),
                     writer.lastError().c_str());
            for (int i = 0; i < 100; ++i) {
                // The noise is 40 columns wider than the frame, so x offsets 0 to 39 stay inside
                // it. The clone gives AddMat, which takes a non-const reference, pixels of its
                // own.
                cv::Mat frame = noise(cv::Rect(i % 40, 0, 640, 360)).clone();
                QVERIFY(writer.AddMat(frame));
            }
            QVERIFY(writer.Close());
            written[r] = fileBitRate(file);
        }
        qInfo("%s: %.0f kbps at 2000, %.0f kbps at 15000", qPrintable(code), written[0] / 1000, written[1] / 1000);
        // Accepts 1 to 3 Mbit/s here and 7.5 to 22.5 below. The ranges do not overlap, so a writer
        // that ignored kbps could not pass both.
        QVERIFY2(written[0] > 2000e3 * 0.5 && written[0] < 2000e3 * 1.5, qPrintable(QString::number(written[0])));
        QVERIFY2(written[1] > 15000e3 * 0.5 && written[1] < 15000e3 * 1.5, qPrintable(QString::number(written[1])));
    }

    void whatCannotBeWrittenFailsClearlyAndLeavesNoFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("fps");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("reason");
        // The last column is a fragment of lastError(), which ties the failure to the intended
        // cause. Rows depart from a combination that works in one respect: PIM1 in mkv passes at
        // 25 fps above, so 15 is what must be refused.
        QTest::newRow("unknown code") << "a.mp4" << "ABCD" << 25.0 << QSize(320, 240) << "not one the video writer";
        QTest::newRow("container refuses codec") << "a.mp4" << "FLV1" << 25.0 << QSize(320, 240) << "cannot hold";
        QTest::newRow("rate MPEG-1 cannot store") << "a.mkv" << "PIM1" << 15.0 << QSize(320, 240) << "frames per";
        QTest::newRow("odd size") << "a.mp4" << "XVID" << 25.0 << QSize(321, 240) << "must be even";
        QTest::newRow("no frame rate") << "a.mp4" << "XVID" << 0.0 << QSize(320, 240) << "not usable";
        QTest::newRow("unknown suffix") << "a.xyz" << "XVID" << 25.0 << QSize(320, 240) << "no container";
        QTest::newRow("missing folder") << "no/such/a.mp4" << "XVID" << 25.0 << QSize(320, 240) << "cannot write";
    }

    void whatCannotBeWrittenFailsClearlyAndLeavesNoFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(double, fps);
        QFETCH(QSize, size);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        Clipmora writer;
        QVERIFY(!writer.Init(QFile::encodeName(dir.filePath(name)).toStdString(), code.toStdString(), fps, size));
        QVERIFY2(QString::fromStdString(writer.lastError()).contains(reason), writer.lastError().c_str());
        // After a failed Init the other calls must still be callable and report false.
        QVERIFY(!writer.isOpen());
        cv::Mat frame(240, 320, CV_8UC3);
        QVERIFY(!writer.AddMat(frame));
        QVERIFY(!writer.Close());
        // Catches an output file created before Init gave up.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestVideoWriter)
#include "tst_videowriter.moc"
