#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// Small template clips, masks and pictures made with the real ffmpeg program
// from its own test sources, into a folder of the test's own.
namespace fixtures {

// Runs ffmpeg with `arguments` (no shell); false when it fails.
bool ffmpeg(const QStringList& arguments);

// `frames` frames of lavfi `source` (e.g. "testsrc2") at `size`, 10 fps, as
// MJPEG in an MP4 file (every frame a key frame, so seeks are exact).
bool makeVideo(const QString& path, const QString& source, QSize size, int frames);

// One frame of lavfi `source` written as a picture (PNG by the suffix).
bool makePicture(const QString& path, const QString& source, QSize size);

QString fontFile(const QString& family);

} // namespace fixtures
