#pragma once

#include "records/SExifLens.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Decodes the EXIF block of a JPEG file held whole in memory. The bytes come
// from any file on disk, so every offset and count is checked against the
// buffer before it is used; a bad block gives an error code, never a read
// outside the buffer. Standard library only; one reader per file.
class CExifReader
{
public:
    enum Result {
        Success = 0,
        NotJpeg = 1982,
        NoExif = 1983,
        BadByteOrder = 1984,
        Corrupt = 1985,
    };

    CExifReader() = default; // every field starts cleared

    // Returns a Result code; the fields are valid only after Success.
    int parse(const unsigned char* data, unsigned length);
    void clear();

    bool intelByteOrder = false;
    std::string imageDescription;
    std::string make;
    std::string model;
    std::uint16_t orientation = 0;
    std::uint16_t bitsPerSample = 0;
    std::string software;
    std::string dateTime;
    std::string dateTimeOriginal;
    std::string dateTimeDigitized;
    std::string subSecTimeOriginal;
    std::string rightsNotice;
    std::string artist;
    std::string xpTitle;    // UTF-8, from the UTF-16LE tag
    std::string xpSubject;  // UTF-8
    std::uint16_t rating = 0;
    std::string xpComment;  // UTF-8
    std::string xpKeywords; // UTF-8
    double maxApertureValue = 0;
    double exposureTime = 0;
    double fNumber = 0;
    std::uint16_t exposureProgram = 0;
    std::uint16_t isoSpeedRatings = 0;
    double shutterSpeedValue = 0;
    double exposureBiasValue = 0;
    double subjectDistance = 0;
    double focalLength = 0;
    std::uint16_t focalLengthIn35mm = 0;
    bool flashFired = false;
    std::uint16_t flashReturnedLight = 0;
    std::uint16_t flashMode = 0;
    std::uint16_t meteringMode = 0;
    std::uint32_t imageWidth = 0;
    std::uint32_t imageHeight = 0;
    double gpsLatitude = 0;
    double gpsLongitude = 0;
    double gpsAltitude = 0;
    std::uint8_t gpsAltitudeRef = 0;
    double gpsDop = 0;
    double latDegrees = 0;
    double latMinutes = 0;
    double latSeconds = 0;
    char latDirection = '?';
    double lonDegrees = 0;
    double lonMinutes = 0;
    double lonSeconds = 0;
    char lonDirection = '?';
    SExifLens lens;

private:
    int parseSegment(const unsigned char* segment, std::size_t size);
    void applyIfd0(const unsigned char* segment, std::size_t size, std::size_t position,
                   std::size_t& exifPosition, std::size_t& gpsPosition);
    void applyExif(const unsigned char* segment, std::size_t size, std::size_t position);
    void applyGps(const unsigned char* segment, std::size_t size, std::size_t position);
};
