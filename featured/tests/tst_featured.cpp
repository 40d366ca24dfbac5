// The featured-photo test on real photos and on copies spoiled at test time.

#include "TestMain.h"
#include "alPictureAlgorithm.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// Photos shared with the face clustering tests (see their SOURCES file).
QString fixture(const QString& name)
{
    return qEnvironmentVariable("BREVANTA_SOURCE_DIR") + "/facecluster/tests/fixtures/" + name;
}

cv::Mat enlarged(const QString& name)
{
    const cv::Mat photo = cv::imread(QFile::encodeName(fixture(name)).toStdString());
    cv::Mat out;
    // cv::resize throws on an empty source, so an unreadable photo comes back as an empty Mat for
    // the caller to check. A width of 320 becomes 1024, the figure nonAsciiPath expects.
    if (!photo.empty())
        cv::resize(photo, out, cv::Size(), 3.2, 3.2, cv::INTER_CUBIC);
    return out;
}

} // namespace

class TestFeatured : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // An empty string reports both an empty picture and a failed save, so one check on the path
    // covers either. The extension in the name picks the encoder.
    QString write(const QString& name, const cv::Mat& picture)
    {
        const QString path = m_dir.filePath(name);
        if (picture.empty() || !cv::imwrite(QFile::encodeName(path).toStdString(), picture))
            return QString();
        return path;
    }

private slots:
    void verdict_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("featured");
        QTest::newRow("sharp portrait") << "portrait" << true;
        QTest::newRow("sharp landscape") << "landscape" << true;
        QTest::newRow("blurred portrait") << "blurred portrait" << false;
        QTest::newRow("blurred landscape") << "blurred landscape" << false;
        QTest::newRow("black") << "black" << false;
        QTest::newRow("white") << "white" << false;
        QTest::newRow("too small") << "small" << false;
        QTest::newRow("not a picture") << "text" << false;
        QTest::newRow("missing") << "missing" << false;
    }

    void verdict()
    {
        QFETCH(QString, kind);
        QFETCH(bool, featured);
        QString path;
        if (kind == "portrait" || kind == "blurred portrait" || kind == "landscape" || kind == "blurred landscape") {
            cv::Mat picture = enlarged(kind.endsWith("portrait") ? "grace_hopper_300.jpg" : "landscape_320.jpg");
            QVERIFY(!picture.empty());
            // Blurring comes after enlarging, so a blurred row keeps the size of its sharp twin.
            if (kind.startsWith("blurred"))
                cv::GaussianBlur(picture, picture, cv::Size(), 3.0);
            // PNG is lossless, so compression adds no artefacts that could shift the sharpness
            // figure.
            path = write(QString(kind).replace(' ', '_') + ".png", picture);
        } else if (kind == "black") {
            // 1200 by 900 clears the 480 pixel minimum, so size is not what rejects this picture:
            // its grey level of 0 is clipped everywhere and below the mean range.
            path = write("black.jpg", cv::Mat(900, 1200, CV_8UC3, cv::Scalar::all(0)));
        } else if (kind == "white") {
            path = write("white.jpg", cv::Mat(900, 1200, CV_8UC3, cv::Scalar::all(255)));
        } else if (kind == "small") {
            // The photo behind the sharp portrait row, left at its own size so that its shorter
            // side falls below the minimum.
            path = fixture("grace_hopper_300.jpg");
        } else if (kind == "text") {
            path = m_dir.filePath("notes.jpg");
            // Leaving this branch destroys the QFile, which flushes and closes it before the
            // algorithm opens the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        } else {
            path = m_dir.filePath("gone.jpg");
        }
        // Rows that expect false would also pass on an empty path, so a picture that could not be
        // written has to stop the test here.
        QVERIFY(!path.isEmpty());

        alPictureAlgorithm algorithm;
        algorithm.getFeaturedPhotos(algorithm, {QFile::encodeName(path).toStdString()});
        QCOMPARE(!algorithm.getFeaturedResults().empty(), featured);
    }

    void keepsOrderAndForgetsTheLastCall()
    {
        const QString a = write("a.png", enlarged("landscape_320.jpg"));
        const QString b = write("b.png", enlarged("grace_hopper_300.jpg"));
        const QString black = write("k.png", cv::Mat(900, 1200, CV_8UC1, cv::Scalar::all(0)));
        alPictureAlgorithm algorithm;
        // b comes before a, so a result sorted by name would fail, and the black picture between
        // them shows that a rejected path leaves no gap.
        const std::vector<std::string> paths{b.toStdString(), black.toStdString(), a.toStdString()};
        algorithm.getFeaturedPhotos(algorithm, paths);
        QCOMPARE(algorithm.getFeaturedResults(), (std::vector<std::string>{b.toStdString(), a.toStdString()}));
        algorithm.getFeaturedPhotos(algorithm, {black.toStdString()});
        QVERIFY(algorithm.getFeaturedResults().empty());
    }

    void nonAsciiPath()
    {
        // Escaped UTF-8 bytes keep the name independent of the source file's encoding; encodeName
        // then turns it into the form used for file names.
        const QString path = write(QString::fromUtf8("Fr\xc3\xbchling \xe5\x86\xac.png"), enlarged("landscape_320.jpg"));
        QVERIFY(!path.isEmpty());
        const PictureMeasure m = alPictureAlgorithm::measure(QFile::encodeName(path).toStdString());
        QVERIFY(m.readable);
        QCOMPARE(m.width, 1024);
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestFeatured)
#include "tst_featured.moc"
