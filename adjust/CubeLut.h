#pragma once

#include <opencv2/core.hpp>

#include <QDateTime>
#include <QString>

#include <vector>

// A 3D colour table read from a ".cube" file: LUT_3D_SIZE N, optional
// DOMAIN_MIN / DOMAIN_MAX, then N^3 "r g b" rows with red changing fastest.
struct LumivexLut
{
    QString path;
    QDateTime modified;
    qint64 bytes = -1;
    int size = 0;
    float domainMin[3] = {0, 0, 0};
    float domainMax[3] = {1, 1, 1};
    std::vector<float> rgb; // size^3 * 3, red fastest

    // Reads path; false with the reason in error when the file is not a
    // usable 3D LUT.
    bool read(const QString& file, QString* error);
    // Maps every pixel of an 8-bit BGR picture through the table.
    cv::Mat apply(const cv::Mat& bgr) const;
};
