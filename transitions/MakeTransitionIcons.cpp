// Draws the slideshow panel's picture of each transition kind: the middle
// frame of the kind between two small drawn scenes. Run by hand:
//   make-transition-icons <folder>   writes <folder>/0.png .. <folder>/N.png
#include "Fadrimo.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <string>

namespace {

const cv::Size kSize(82, 55);

// Night: a dark sky with a moon.
cv::Mat night()
{
    cv::Mat m(kSize, CV_8UC3);
    for (int y = 0; y < m.rows; ++y)
        m.row(y).setTo(cv::Scalar(90 + y, 40 + y / 2, 20));
    cv::circle(m, cv::Point(58, 16), 9, cv::Scalar(170, 230, 245), cv::FILLED, cv::LINE_AA);
    return m;
}

// Day: a light sky over green hills.
cv::Mat day()
{
    cv::Mat m(kSize, CV_8UC3, cv::Scalar(235, 200, 120));
    cv::ellipse(m, cv::Point(20, 60), cv::Size(45, 24), 0, 0, 360, cv::Scalar(60, 170, 70), cv::FILLED, cv::LINE_AA);
    cv::ellipse(m, cv::Point(68, 62), cv::Size(40, 20), 0, 0, 360, cv::Scalar(40, 140, 50), cv::FILLED, cv::LINE_AA);
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    Fadrimo fadrimo;
    TransitionInfo info;
    info.from = night();
    info.to = day();
    info.width = kSize.width;
    info.height = kSize.height;
    info.frameCount = 30.0f;
    for (int kind = 0; kind < Fadrimo::kindCount(); ++kind) {
        info.type = kind;
        // "None" cuts half way: its picture shows the scene it ends on.
        info.frame = kind == 0 ? 30.0f : 14.0f;
        const std::string file = std::string(argv[1]) + "/" + std::to_string(kind) + ".png";
        if (!cv::imwrite(file, fadrimo.GetMat(info))) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
