#pragma once

#include <opencv2/core.hpp>

#include <QImage>
#include <QPixmap>
#include <QString>

#include <array>
#include <memory>

struct LumivexLut;

// Image adjustments of the photo editor on OpenCV matrices. Every adjustment
// takes an 8-bit BGR picture and returns a new one of the same size; with all
// of its values at 0 it returns its input unchanged, bit for bit. Values run
// over the editor's slider ranges (-100..100, sizes 0..100). One object keeps
// small caches (the last LUT file read), so give each thread its own.
class Lumivex
{
public:
    Lumivex();
    virtual ~Lumivex();
    Lumivex(const Lumivex&) = delete;
    Lumivex& operator=(const Lumivex&) = delete;

    // Conversions. The QImage twin is what worker threads use; a pixmap may
    // only be made on the GUI thread.
    virtual cv::Mat QImage2cvMat(const QImage& image);
    virtual QImage cvMat2QImage(cv::Mat mat);
    virtual QPixmap cvMat2QPixmap(cv::Mat mat);

    // Temperature (blue to amber) and tint (green to magenta), as gains on
    // the linear-light channels.
    virtual cv::Mat WhiteBalance(cv::Mat mat, double temperature, double tint);
    // The tables WhiteBalance maps each channel through (blue, green, red,
    // 256 entries each); false, with table untouched, when it changes nothing.
    static bool whiteBalanceTables(double temperature, double tint, std::array<uchar, 768>& table);
    // A ".cube" 3D LUT, trilinear; a file that cannot be read returns the input.
    virtual cv::Mat Lut3D(cv::Mat mat, const QString& path);
    virtual cv::Mat Color(cv::Mat mat, float exposure, float brightness, float contrast, float vibrance,
                          float saturation);
    // A tone curve: highlights and shadows move the upper and lower mid-tones,
    // whites and blacks the ends.
    virtual cv::Mat Light(cv::Mat mat, float highlights, float shadows, float whites, float blacks);
    // Band 0 is every hue; bands 1 to 8 are red, orange, yellow, green,
    // magenta, purple, blue and aqua, each fading smoothly into its neighbours.
    virtual cv::Mat HSL(cv::Mat mat, int band, float hue, float saturation, float luminance);
    // HSL, Vignette and Color's saturation and vibrance take eight pixels
    // at a time where the CPU has AVX2 (checked once) and fewer otherwise,
    // with the same bytes; off (for every object) makes them take fewer on
    // any CPU. hasWideVectors tells whether they take eight.
    static void setWideVectors(bool on);
    static bool hasWideVectors();
    // Amount darkens (negative) or lightens (positive) the edges; size moves
    // the edge out, roundness turns the frame-shaped ellipse into a circle,
    // feather widens the transition; exposure brightens or darkens the
    // vignetted area, highlight keeps bright parts of it out of the effect.
    virtual cv::Mat Vignette(cv::Mat mat, float amount, float size, float roundness, float feather,
                             float exposure, float highlight);

private:
    const LumivexLut* lutFor(const QString& path);

    std::unique_ptr<LumivexLut> m_lut;
};
