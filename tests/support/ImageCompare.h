#pragma once

#include <QImage>

namespace brevanta::test {

// The largest difference of one colour channel between two pictures of the
// same size, compared as RGB32; -1 when the sizes differ or one is null.
int maxChannelDifference(const QImage& a, const QImage& b);

// Peak signal-to-noise ratio over R, G and B in dB: 99 for equal pictures,
// 0 when the sizes differ or one is null.
double psnr(const QImage& a, const QImage& b);

} // namespace brevanta::test
