/*
 * Checks the transitions through Fadrimo's public calls alone, on small generated pictures. The
 * info helper fills a 30-frame request and meanDiff measures how far two results lie apart; the
 * tests then look at the first, middle and last frames, the names, the fitting of odd inputs, and
 * unknown kinds. Several tests name kinds by number, so they depend on the order of the table.
 */
#include "TestMain.h"

#include "Fadrimo.h"

#include <opencv2/imgproc.hpp>

#include <set>

namespace {

const cv::Size kSize(160, 90);

// Two pictures that differ everywhere and have structure in both
// directions, so moving, masking and blending all show.
cv::Mat picture(bool second)
{
    cv::Mat m(kSize, CV_8UC3);
    for (int y = 0; y < m.rows; ++y)
        for (int x = 0; x < m.cols; ++x) {
            const int gx = x * 255 / m.cols;
            const int gy = y * 255 / m.rows;
            // Blue is 20 throughout the first picture and between 74 and 200 in the second, so no
            // pixel is equal in both; every value stays within 0..255, so the casts lose nothing.
            m.at<cv::Vec3b>(y, x) = second ? cv::Vec3b(uchar(200 - gy / 2), uchar(40 + gx / 3), uchar(230))
                                           : cv::Vec3b(uchar(20), uchar(gx), uchar(gy));
        }
    return m;
}

// Mean absolute difference per channel, in grey levels; it is 0 only when the pictures are
// identical.
double meanDiff(const cv::Mat& a, const cv::Mat& b)
{
    cv::Mat d;
    cv::absdiff(a, b, d);
    const cv::Scalar s = cv::mean(d);
    return (s[0] + s[1] + s[2]) / 3.0;
}

TransitionInfo info(int kind, float frame, const cv::Mat& from, const cv::Mat& to, cv::Size size = kSize)
{
    TransitionInfo i;
    i.from = from;
    i.to = to;
    i.width = size.width;
    i.height = size.height;
    i.frame = frame;
    i.frameCount = 30.0f;
    i.type = kind;
    return i;
}

} // namespace

class TestTransitions : public QObject
{
    Q_OBJECT

private slots:
    // One data row per kind, so a failure is reported under the kind's name.
    void everyKindStartsNearFromAndEndsOnTo_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind = 0; kind < Fadrimo::kindCount(); ++kind)
            QTest::newRow(Fadrimo::kindName(kind).c_str()) << kind;
    }

    void everyKindStartsNearFromAndEndsOnTo()
    {
        QFETCH(int, kind);
        const cv::Mat from = picture(false);
        const cv::Mat to = picture(true);
        Fadrimo fadrimo;
        const double apart = meanDiff(from, to);
        for (int frame = 1; frame <= 30; ++frame) {
            const cv::Mat out = fadrimo.GetMat(info(kind, float(frame), from, to));
            QCOMPARE(out.type(), CV_8UC3);
            QCOMPARE(out.cols, kSize.width);
            QCOMPARE(out.rows, kSize.height);
            // Frame 1 may already show some of the change, so it only has to stay within 35% of
            // the distance between the pictures.
            if (frame == 1)
                QVERIFY2(meanDiff(out, from) < 0.35 * apart, qPrintable(QString::number(meanDiff(out, from))));
            // The last frame has to match exactly: a mask point that had not quite turned, or a
            // blend off by one level, fails here.
            if (frame == 30)
                QCOMPARE(meanDiff(out, to), 0.0);
        }
    }

    void noTwoKindsShareTheirMiddleFrame()
    {
        const cv::Mat from = picture(false);
        const cv::Mat to = picture(true);
        Fadrimo fadrimo;
        QVERIFY(Fadrimo::kindCount() >= 52);
        std::vector<cv::Mat> middles;
        for (int kind = 0; kind < Fadrimo::kindCount(); ++kind)
            middles.push_back(fadrimo.GetMat(info(kind, 15.0f, from, to)));
        // Compares each pair once; a mean difference of one grey level or less counts as the same
        // transition, which catches a row bound to the wrong function.
        for (int a = 0; a < Fadrimo::kindCount(); ++a)
            for (int b = a + 1; b < Fadrimo::kindCount(); ++b)
                QVERIFY2(meanDiff(middles[a], middles[b]) > 1.0,
                         qPrintable(QStringLiteral("%1 and %2").arg(a).arg(b)));
    }

    void kindsHaveTheNamesOfTheList()
    {
        QCOMPARE(Fadrimo::kindName(0), std::string("None"));
        QCOMPARE(Fadrimo::kindName(17), std::string("Hor Shutter"));
        QCOMPARE(Fadrimo::kindName(51), std::string("SweepUp"));
        QCOMPARE(Fadrimo::kindName(99), std::string());
    }

    void picturesOfAnySizeAndDepthAreFitted()
    {
        Fadrimo fadrimo;
        // A tall grey 16-bit picture into a wide frame: centred, black beside.
        cv::Mat tall(400, 100, CV_16UC1, cv::Scalar(65535));
        // The 100 x 400 picture shrinks to 25 x 100 and is centred at about x = 87 to 112, so x =
        // 100 is white and x = 10 lies in the black border.
        const cv::Mat out = fadrimo.GetMat(info(1, 30.0f, cv::Mat(), tall, cv::Size(200, 100)));
        QCOMPARE(out.type(), CV_8UC3);
        QCOMPARE(out.size(), cv::Size(200, 100));
        QCOMPARE(out.at<cv::Vec3b>(50, 100), cv::Vec3b(255, 255, 255));
        QCOMPARE(out.at<cv::Vec3b>(50, 10), cv::Vec3b(0, 0, 0));
        // A picture of 4 channels, larger than the frame.
        cv::Mat wide(300, 1000, CV_8UC4, cv::Scalar(10, 20, 30, 255));
        // 1000 x 300 fits 100 x 30 without borders, and with the same picture on both sides the
        // wipe must leave its colour unchanged.
        const cv::Mat mid = fadrimo.GetMat(info(5, 15.0f, wide, wide, cv::Size(100, 30)));
        QCOMPARE(mid.size(), cv::Size(100, 30));
        QCOMPARE(mid.at<cv::Vec3b>(15, 50), cv::Vec3b(10, 20, 30));
    }

    void emptyPicturesGiveBlack()
    {
        Fadrimo fadrimo;
        const cv::Mat out = fadrimo.GetMat(info(43, 12.0f, cv::Mat(), cv::Mat(), cv::Size(64, 36)));
        QCOMPARE(out.size(), cv::Size(64, 36));
        // countNonZero takes one channel only, so the BGR frame is viewed as a single-channel one.
        QCOMPARE(cv::countNonZero(out.reshape(1)), 0);
    }

    void unknownKindDrawsACrossFade()
    {
        Fadrimo fadrimo;
        const cv::Mat from = picture(false);
        const cv::Mat to = picture(true);
        QCOMPARE(meanDiff(fadrimo.GetMat(info(500, 10.0f, from, to)), fadrimo.GetMat(info(1, 10.0f, from, to))),
                 0.0);
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestTransitions)
#include "tst_transitions.moc"
