#pragma once

#include <cstdint>
#include <string>

// The lens part of an EXIF block.
struct SExifLens
{
    double fStopMin = 0;
    double fStopMax = 0;
    double focalLengthMin = 0;
    double focalLengthMax = 0;
    double focalPlaneXResolution = 0;
    double focalPlaneYResolution = 0;
    std::uint16_t focalPlaneResolutionUnit = 0;
    std::string lensMake;
    std::string lensModel;
};
