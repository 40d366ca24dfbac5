/*
 * Encodes BGR frames into a video file with FFmpeg. Init checks the request, sets up container,
 * encoder and frame buffer, then opens the file and writes its header; AddMat converts and numbers
 * each picture; Close drains the encoder and writes the trailer. Both AddMat and Close go through
 * Impl::encode, which moves finished packets to the container. Failing steps return false and
 * leave a message for lastError, and a failure during set-up also removes the file if it had been
 * opened.
 */
#include "Clipmora.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

struct SCodecChoice
{
    // Must be in upper case, since codecFor raises the requested code before comparing.
    const char* code;
    const char* encoder;
};

// The codes the export dialog offers, and a few spellings of them.
const SCodecChoice kCodecs[] = {
    {"XVID", "mpeg4"}, {"DIVX", "mpeg4"}, {"DX50", "mpeg4"}, {"FMP4", "mpeg4"}, {"MP4V", "mpeg4"},
    {"PIM1", "mpeg1video"}, {"MPEG-1", "mpeg1video"},
    {"MPEG-2", "mpeg2video"}, {"MPG2", "mpeg2video"},
    {"MJPG", "mjpeg"},
    {"DIV3", "msmpeg4"}, {"MP43", "msmpeg4"},
    {"MP42", "msmpeg4v2"},
    {"FLV1", "flv"},
    {"H264", "libx264"}, {"AVC1", "libx264"}, {"X264", "libx264"},
};

std::string upper(std::string text)
{
    // toupper is undefined for negative values, so the characters pass through unsigned char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

std::string avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The frame rate as a fraction; the NTSC rates ("23.97", "29.97", "59.94")
// become their exact 1000/1001 forms.
AVRational rateOf(double fps)
{
    // The tolerance of 0.01 accepts 23.97 for 24000/1001 (23.976) but leaves a true 24, which is
    // 0.024 away, to the general conversion below.
    for (int base : {24, 30, 60}) {
        if (std::fabs(fps - base * 1000.0 / 1001.0) < 0.01)
            return AVRational{base * 1000, 1001};
    }
    return av_d2q(fps, 100000);
}

// MPEG-1 and MPEG-2 store the rate as one of a fixed set.
bool rateSupported(const AVCodec* codec, AVRational rate)
{
    if (codec->id != AV_CODEC_ID_MPEG1VIDEO && codec->id != AV_CODEC_ID_MPEG2VIDEO)
        return true;
    const AVRational mpegRates[] = {{24000, 1001}, {24, 1}, {25, 1}, {30000, 1001},
                                    {30, 1},       {50, 1}, {60000, 1001}, {60, 1}};
    for (const AVRational& r : mpegRates) {
        // av_cmp_q compares values, so 50/2 would match 25/1. A rate such as 15 matches no entry
        // and is refused for these two codecs.
        if (av_cmp_q(r, rate) == 0)
            return true;
    }
    return false;
}

AVPixelFormat pixelFormatFor(const AVCodec* codec)
{
    // Motion JPEG gets the full-range variant of 4:2:0; the other encoders get the ordinary one.
    if (codec->id == AV_CODEC_ID_MJPEG)
        return AV_PIX_FMT_YUVJ420P;
    return AV_PIX_FMT_YUV420P;
}

} // namespace

// Owns every FFmpeg object of one recording except stream, which belongs to format and is freed
// with it.
struct Clipmora::Impl
{
    AVFormatContext* format = nullptr;
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    std::string path;
    std::string error;
    // Timestamp of the next frame, counted in frames from 0.
    int64_t next = 0;
    // True only from a written header until release, so a trailer is never written to a file
    // without a header.
    bool open = false;

    ~Impl() { release(); }

    bool fail(const std::string& why)
    {
        error = why;
        return false;
    }

    // Sends frame (null to flush) and writes every packet that comes out.
    bool encode(AVFrame* input)
    {
        int rc = avcodec_send_frame(encoder, input);
        if (rc < 0)
            return fail("encoding failed: " + avError(rc));
        // One input may yield no packet or several, so the loop runs until the encoder has none
        // left.
        while ((rc = avcodec_receive_packet(encoder, packet)) >= 0) {
            // The encoder counts in frames while the muxer may have picked a finer unit: with
            // bases 1/25 and 1/12800, timestamp 3 becomes 1536.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            rc = av_interleaved_write_frame(format, packet);
            av_packet_unref(packet);
            if (rc < 0)
                return fail("writing failed: " + avError(rc));
        }
        // EAGAIN means the encoder wants more input and EOF that a flush is complete; both are the
        // normal ends of the loop.
        return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF ? true : fail("encoding failed: " + avError(rc));
    }

    // Can run at any stage of set-up and more than once: each pointer is null again afterwards.
    // The error text, path and frame count are kept for the caller.
    void release()
    {
        sws_freeContext(scaler);
        scaler = nullptr;
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        if (format) {
            // Freeing the format context does not close its output, so that is done first.
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
            format = nullptr;
        }
        stream = nullptr;
        open = false;
    }

    // Gives up an unfinished file: a half-written video helps no one.
    bool abandon(const std::string& why)
    {
        // Must be read before release, which clears format. Without an opened output nothing is
        // deleted, so an existing file survives an early failure.
        const bool hadFile = format && format->pb;
        release();
        if (hadFile)
            std::remove(path.c_str());
        return fail(why);
    }
};

Clipmora::Clipmora() : d(std::make_unique<Impl>()) {}

Clipmora::~Clipmora()
{
    // Finishes a recording left open so that the file gets its trailer; the result is lost here,
    // so call Close to learn of a failure.
    if (d->open)
        Close();
}

std::string Clipmora::codecFor(const std::string& fourcc)
{
    const std::string code = upper(fourcc);
    for (const SCodecChoice& choice : kCodecs) {
        if (code == choice.code)
            return choice.encoder;
    }
    return "";
}

bool Clipmora::Init(std::string path, std::string fourcc, double fps, QSize size, int kbps)
{
    // Starting again on an open writer completes the previous file first.
    if (d->open)
        Close();
    d->error.clear();
    d->path = path;
    d->next = 0;
    if (path.empty())
        return d->fail("no file name");
    // Written as a negation so that NaN is refused too.
    if (!(fps > 0.0) || fps > 1000.0)
        return d->fail("frame rate " + std::to_string(fps) + " is not usable");
    // 4:2:0 stores one colour sample per 2 x 2 pixels, hence the even sizes.
    if (size.width() < 2 || size.height() < 2 || size.width() % 2 || size.height() % 2)
        return d->fail("frame size " + std::to_string(size.width()) + "x" + std::to_string(size.height())
                       + " is not usable: width and height must be even");
    const std::string encoderName = codecFor(fourcc);
    if (encoderName.empty())
        return d->fail("codec \"" + fourcc + "\" is not one the video writer knows");
    const AVCodec* codec = avcodec_find_encoder_by_name(encoderName.c_str());
    if (!codec)
        return d->fail("codec \"" + fourcc + "\" needs the encoder " + encoderName + ", which this FFmpeg lacks");

    // The container is guessed from the extension of the file name; nothing is created on disk
    // yet.
    if (avformat_alloc_output_context2(&d->format, nullptr, nullptr, path.c_str()) < 0 || !d->format)
        return d->abandon("no container for the file name " + path);
    const AVRational rate = rateOf(fps);
    if (!rateSupported(codec, rate))
        return d->abandon("codec \"" + fourcc + "\" cannot store " + std::to_string(fps) + " frames per second");

    d->encoder = avcodec_alloc_context3(codec);
    d->stream = avformat_new_stream(d->format, nullptr);
    d->frame = av_frame_alloc();
    d->packet = av_packet_alloc();
    if (!d->encoder || !d->stream || !d->frame || !d->packet)
        return d->abandon("out of memory");
    AVCodecContext* enc = d->encoder;
    enc->width = size.width();
    enc->height = size.height();
    // One tick is one frame, which is what lets AddMat use a plain counter as the timestamp.
    enc->time_base = av_inv_q(rate);
    enc->framerate = rate;
    enc->pix_fmt = pixelFormatFor(codec);
    enc->gop_size = 12;
    enc->max_b_frames = 0;
    // Without a requested rate the default is one bit per six pixels: 1920 x 1080 at 25 gives
    // 8,640,000 bit/s. 320 x 240 at 25 would give 320,000 and is raised to the floor of 400,000.
    enc->bit_rate = kbps > 0 ? int64_t(kbps) * 1000
                             : std::clamp<int64_t>(int64_t(size.width()) * size.height() * std::lround(av_q2d(rate)) / 6,
                                                   400000, 60000000);
    if (kbps > 0) {
        // A rate asked for holds within a second's buffer: without it the
        // encoders overshoot a low rate on busy pictures up to twice over. (A
        // peak at the mean itself is one the MPEG encoders call impossible.)
        enc->rc_max_rate = enc->bit_rate * 5 / 4;
        // The field is an int, so the 64-bit rate is capped before the cast. For 4000 kbps the
        // buffer is 4,000,000 bits and the peak 5,000,000 bit/s.
        enc->rc_buffer_size = int(std::min<int64_t>(enc->bit_rate, INT_MAX));
    }
    enc->thread_count = 0;
    if (codec->id == AV_CODEC_ID_H264)
        av_opt_set(enc->priv_data, "preset", "veryfast", 0);
    // Some containers keep the codec headers once in the file header instead of in the stream; the
    // encoder has to know before it is opened.
    if (d->format->oformat->flags & AVFMT_GLOBALHEADER)
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int rc = avcodec_open2(enc, codec, nullptr);
    if (rc < 0)
        return d->abandon("encoder " + encoderName + " did not open: " + avError(rc));
    // Comes after avcodec_open2, because opening the encoder is what fills in its header data.
    rc = avcodec_parameters_from_context(d->stream->codecpar, enc);
    if (rc < 0)
        return d->abandon("stream set-up failed: " + avError(rc));
    // Only a wish: writing the header may replace it, which is why encode rescales each packet.
    d->stream->time_base = enc->time_base;
    d->stream->avg_frame_rate = rate;

    d->frame->format = enc->pix_fmt;
    d->frame->width = enc->width;
    d->frame->height = enc->height;
    // Allocates from the format, width and height set just above.
    rc = av_frame_get_buffer(d->frame, 0);
    if (rc < 0)
        return d->abandon("out of memory: " + avError(rc));

    // "file:" keeps a name with a colon from being read as another protocol.
    rc = avio_open(&d->format->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE);
    if (rc < 0)
        return d->abandon("cannot write " + path + ": " + avError(rc));
    // The muxer is the judge of what it can hold (Matroska takes more than it
    // lists, through its compatibility mode).
    rc = avformat_write_header(d->format, nullptr);
    if (rc < 0)
        return d->abandon("the " + std::string(d->format->oformat->name) + " container cannot hold codec \""
                          + fourcc + "\": " + avError(rc));
    d->open = true;
    return true;
}

bool Clipmora::AddMat(cv::Mat& frame)
{
    if (!d->open)
        return d->fail("the writer is not open");
    if (frame.empty() || frame.type() != CV_8UC3)
        return d->fail("a frame must be 8-bit BGR");
    // Reuses the scaler while the input size stays the same and replaces it when it changes.
    // Pictures of another size are stretched to the video's size without keeping their aspect.
    d->scaler = sws_getCachedContext(d->scaler, frame.cols, frame.rows, AV_PIX_FMT_BGR24, d->encoder->width,
                                     d->encoder->height, d->encoder->pix_fmt, SWS_BILINEAR, nullptr, nullptr,
                                     nullptr);
    if (!d->scaler)
        return d->fail("no scaler for the frame");
    // The encoder may still hold a reference to the previous picture's buffer; this gives the
    // frame its own copy before it is overwritten.
    int rc = av_frame_make_writable(d->frame);
    if (rc < 0)
        return d->fail("out of memory: " + avError(rc));
    const uint8_t* source[] = {frame.data};
    // Takes the row length from the matrix, so a view into a larger picture works as well.
    const int stride[] = {int(frame.step[0])};
    sws_scale(d->scaler, source, stride, 0, frame.rows, d->frame->data, d->frame->linesize);
    d->frame->pts = d->next++;
    return d->encode(d->frame);
}

bool Clipmora::Close()
{
    if (!d->open)
        return false;
    // Flushing comes before the trailer, since delayed packets must still go into the file. The
    // trailer is attempted even if the flush fails, and the result is then false.
    bool ok = d->encode(nullptr);
    const int rc = av_write_trailer(d->format);
    if (rc < 0)
        ok = d->fail("cannot finish " + d->path + ": " + avError(rc));
    d->release();
    return ok;
}

bool Clipmora::isOpen() const { return d->open; }
// Counts the frames handed to the encoder; it stays readable after Close and restarts with the
// next Init.
int Clipmora::framesWritten() const { return int(d->next); }
std::string Clipmora::lastError() const { return d->error; }
