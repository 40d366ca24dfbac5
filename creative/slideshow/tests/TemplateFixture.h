#pragma once

// What the template tests share: the templates generated once per test by
// scripts/make-templates.sh into a temporary folder, and reading clips and
// rendered shows back by their frames.

#include "FixtureTools.h"
#include "base/CAppSettings.h"
#include "slideshow/CMouldStyleInfo.h"
#include "slideshow/CTemplateInstaller.h"
#include "records/SImageModelData.h"
#include "slideshow/tests/SSlidePhotos.h"
#include "records/SPageStyle.h"
#include "slideshow/LTPreViewVideo.h"
#include "QmlTestLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <memory>
#include <vector>

// The base of the template test classes: m_generated holds freshly generated
// templates for every case.
class TemplateFixture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_generated = m_dir.filePath("templates");
        const QString script = qEnvironmentVariable("BREVANTA_SOURCE_DIR") + "/scripts/make-templates.sh";
        QVERIFY(brevanta::test::runTool(script, {m_generated}, nullptr, 240000));
    }

protected:
    using WarningCollector = brevanta::test::WarningCollector;

    // Width, height and frame count of a clip's video stream, as ffprobe reads them.
    static QList<int> probe(const QString& path)
    {
        QByteArray out;
        if (!brevanta::test::runTool("ffprobe",
                                     {"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                                      "stream=width,height,nb_read_packets", "-of", "csv=p=0", path},
                                     &out))
            return {};
        QList<int> values;
        for (const QByteArray& value : out.trimmed().split(','))
            values.append(value.toInt());
        return values;
    }

    static QSize maskSize(const QString& path)
    {
        if (path.endsWith(".png"))
            return QImage(path).size();
        const QList<int> values = probe(path);
        return values.size() == 3 ? QSize(values.at(0), values.at(1)) : QSize();
    }

    // The shows are rendered at half the design size.
    static inline const QSize kFrame{960, 540};
    static constexpr double kScale = 0.5;

    // Frames `numbers` (in order) of a video of `size` as 8-bit BGR, decoded by ffmpeg in one pass.
    static std::vector<cv::Mat> framesAt(const QString& file, const QList<int>& numbers, const QSize& size = kFrame)
    {
        QStringList terms;
        for (int n : numbers)
            terms << QString("eq(n\\,%1)").arg(n);
        QByteArray out;
        const int bytes = size.width() * size.height() * 3;
        if (!brevanta::test::runTool("ffmpeg",
                                     {"-nostdin", "-v", "error", "-i", file, "-vf", "select=" + terms.join('+'),
                                      "-vsync", "0", "-f", "rawvideo", "-pix_fmt", "bgr24", "-"},
                                     &out, 240000)
            || out.size() != bytes * numbers.size())
            return {};
        std::vector<cv::Mat> frames;
        for (int i = 0; i < numbers.size(); ++i)
            frames.push_back(cv::Mat(size.height(), size.width(), CV_8UC3, out.data() + i * bytes).clone());
        return frames;
    }

    // Where a frame with titles differs strongly from the same frame without.
    static cv::Mat textPixels(const cv::Mat& with, const cv::Mat& without)
    {
        cv::Mat diff;
        cv::absdiff(with, without, diff);
        cv::Mat channels[3];
        cv::split(diff, channels);
        cv::Mat strongest = cv::max(cv::max(channels[0], channels[1]), channels[2]);
        cv::Mat mask;
        cv::threshold(strongest, mask, 80, 255, cv::THRESH_BINARY);
        return mask;
    }

    // A page's box in frame pixels.
    static cv::Rect boxOf(const SPageStyle& page)
    {
        return cv::Rect(int(page.maskX * kScale), int(page.maskY * kScale), int(page.maskWidth * kScale),
                        int(page.maskHeight * kScale));
    }

    // The text is there, within the box (a few pixels of the encoder's ringing
    // aside) and centred across it.
    static QString checkText(const cv::Mat& mask, const cv::Rect& box)
    {
        const int all = cv::countNonZero(mask);
        if (all < 60)
            return QString("no text: %1 pixels").arg(all);
        const cv::Rect slack(box.x - 4, box.y - 4, box.width + 8, box.height + 8);
        const cv::Rect inFrame = slack & cv::Rect(0, 0, mask.cols, mask.rows);
        const int inside = cv::countNonZero(mask(inFrame));
        if (inside < all * 0.98)
            return QString("%1 of %2 text pixels outside the box").arg(all - inside).arg(all);
        const cv::Moments m = cv::moments(mask, true);
        const double centre = m.m10 / m.m00;
        const double boxCentre = box.x + box.width / 2.0;
        if (std::abs(centre - boxCentre) > box.width * 0.06)
            return QString("text centred at %1, box at %2").arg(centre).arg(boxCentre);
        return QString();
    }

    // A copy of a page whose lines other than `keep` have no text (-1: none kept).
    static std::unique_ptr<SPageStyle> withTextOf(const SPageStyle& page, int keep)
    {
        std::unique_ptr<SPageStyle> copy(page.clone());
        for (int i = 0; i < copy->texts.size(); ++i) {
            if (i != keep)
                copy->texts[i]->text.clear();
        }
        return copy;
    }

    QTemporaryDir m_dir;
    QString m_generated;
};
