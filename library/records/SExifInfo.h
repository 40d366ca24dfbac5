#pragma once

#include <QString>

// The picture part of one imported file: its loaded size and what the EXIF
// reader found. Defaults stand for "no EXIF".
struct SExifInfo
{
    int width = 0;  // loaded picture, not the EXIF pixel dimension
    int height = 0;
    double fNumber = 0;
    double exposureTime = 0; // seconds
    double longitude = 0;    // decimal degrees, west negative
    double latitude = 0;     // decimal degrees, south negative
    double altitude = 0;     // metres, below sea level negative
    QString date;            // "yyyy-MM-dd" of DateTimeOriginal
    QString place;           // city of the photo's place group
    QString face;
    QString title;           // XP title
    QString author;          // Artist
    int rating = 0;          // 0..5
    QString tag;             // XP keywords, later the user's tag
    QString dateTaken;       // "yyyy-MM-dd hh:mm:ss" of DateTimeOriginal
    int iso = 0;
    double exposureBias = 0;
    int exposureProgram = -1;
    double focalLength = 0;  // millimetres
    double maxAperture = 0;  // APEX value as stored
    int flash = -1;          // (Flash >> 3) & 3
    QString camera = QStringLiteral("None");
    QString gps;             // "<latitude> , <longitude>"
};
