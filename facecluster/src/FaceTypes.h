#pragma once

// Plain types that the parts of the face pipeline pass to each other.

#include <dlib/matrix.h>
#include <dlib/pixel.h>

#include <vector>

namespace facecluster {

// A 150x150 RGB face chip, aligned on the landmarks.
using FaceChip = dlib::matrix<dlib::rgb_pixel>;

// The 128-dimensional descriptor of one chip.
using FaceDescriptor = dlib::matrix<float, 0, 1>;

// One detection in pixels of the picture the detector was given, with its
// confidence on the 0..100 scale where more than 94 keeps a face.
struct RawFace
{
    int confidence = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// {left, top, right, bottom} in pixels of the original picture.
using FaceBox = std::vector<int>;

} // namespace facecluster
