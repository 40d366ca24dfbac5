#pragma once

#include <QSize>

#include <opencv2/core/mat.hpp>

#include <memory>
#include <string>

// Writes 8-bit BGR frames into a video file through FFmpeg's libraries. The
// container comes from the file's suffix, the codec from a four-character
// code (codecFor). Frames of another size are scaled to the size given to
// Init. The file is finished (playable, seekable) after Close.
class Clipmora
{
public:
    Clipmora();
    ~Clipmora(); // closes the file when still open
    Clipmora(const Clipmora&) = delete;
    Clipmora& operator=(const Clipmora&) = delete;

    // Opens path (UTF-8; a plain file path, never a URL) for frames of size at
    // fps. False, with lastError() saying why and no file left behind, when
    // the code, the container, the rate or the size cannot be written. The
    // video is written at kbps kilobits a second; 0 picks a rate from the
    // size and fps.
    bool Init(std::string path, std::string fourcc, double fps, QSize size, int kbps = 0);
    // Appends one frame; false when the writer is not open or encoding failed.
    bool AddMat(cv::Mat& frame);
    // Flushes the encoder and finishes the file; true when it was written.
    bool Close();

    bool isOpen() const;
    int framesWritten() const;
    std::string lastError() const;

    // FFmpeg's encoder name for a code ("XVID" gives "mpeg4"), "" when the
    // code is not one we know.
    static std::string codecFor(const std::string& fourcc);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
