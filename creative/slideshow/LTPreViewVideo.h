#pragma once

#include "Fadrimo.h"
#include "Torvelle.h"
#include "editor/CEditRender.h"
#include "slideshow/SMergeInfo.h"
#include "slideshow/VideoInfo.h"

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QSemaphore>
#include <QSize>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

class Clipmora;
class QTimer;
struct SImageModelData;
struct SPageStyle;

// Renders the slideshow: the opener clip, then for each photo a transition
// from the previous frame, its title clip and a still hold, then the ending
// clip. Every frame goes to QML; in export mode it is also written to the
// video file, and the trimmed music is muxed in after the last frame (music
// longer than the video fades out over its last seconds, as it was cut to).
//
// The show's timeline runs at 25 frames a second in the 16:9 design; an
// export at another rate writes, at each of its frames, the timeline frame of
// that moment, and a frame size of another shape shows the design fitted and
// centred on black.
//
// An export is written under a hidden name in the target folder and takes its
// visible name (numbered when taken) only once it is finished. While it runs,
// nothing but its own stop ends it: a preview is refused, new output settings
// wait for the next run, and the GUI thread never waits for it.
//
// startVideo copies what the run needs (paths, kinds, titles) on the GUI
// thread, so the hub may change its pages and photos while a run lasts.
class LTPreViewVideo : public QThread
{
    Q_OBJECT
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)
    // The AAC bit rate, in kbps, the next export writes its music at.
    Q_PROPERTY(int audioBitrate READ audioBitrate WRITE setAudioBitrate NOTIFY audioBitrateChanged)
    // The bit rate, in kbps, the next export writes its video at.
    Q_PROPERTY(int videoBitrate READ videoBitrate WRITE setVideoBitrate NOTIFY videoBitrateChanged)

public:
    explicit LTPreViewVideo(QObject* parent = nullptr);
    ~LTPreViewVideo() override; // stops the run and waits for it

    // Output file and writer settings for the next export. An empty dir is
    // the user's videos folder, an empty name "brevanta", an empty code
    // "XVID", an empty suffix ".mp4"; a rate or size that is not usable
    // becomes 25 frames a second or 1280x720 (odd sides lose one pixel). A
    // run already going keeps the settings it started with.
    void setOutput(QString dir, QString name, QString fourcc, QString suffix, double fps, QSize size);
    // Starts one run. A preview still going is stopped first and the new run
    // starts when it has ended; while an export runs, the request is refused
    // (false, and refused() says why). Never blocks.
    bool startVideo(SPageStyle* opener, SPageStyle* ending, QList<SImageModelData*> slides, bool exportMode);
    // Asks the run to stop, an export too; it ends within one frame (a mux
    // within 100 ms). Never blocks.
    Q_INVOKABLE void quit();
    // Stops a preview; an export goes on.
    Q_INVOKABLE void stopPreview();

    // An export has been started and has not yet ended.
    bool exporting() const { return m_exporting; }
    // The file the next export is asked to write (it may end up numbered).
    QString outputPath() const { return m_next.folder + "/" + m_next.name + m_next.suffix; }
    QString fourcc() const { return m_next.fourcc; }
    double fps() const { return m_next.fps; }
    QSize frameSize() const { return m_next.size; }
    int audioBitrate() const { return m_next.audioKbps; }
    int videoBitrate() const { return m_next.videoKbps; }
    // How long the show's video lasts, in seconds, laid out as a run lays it
    // out: the opener's and ending's clips, a transition per photo, and a
    // title clip with its hold for a photo with a title.
    static double showSeconds(const SPageStyle* opener, const SPageStyle* ending,
                              const QList<SImageModelData*>& slides);
    // A rate outside 32 to 512 kbps becomes the default 192.
    void setAudioBitrate(int kbps);
    // A rate outside 100 to 100000 kbps becomes the default 8000.
    void setVideoBitrate(int kbps);
    // Frames of the last run's timeline, and those written to its file; read
    // after finished.
    int framesRendered() const { return m_framesRendered; }
    int framesWritten() const { return m_framesWritten; }
    // Where the last export was saved; "" when it was not.
    QString savedPath() const { return m_savedPath; }

    // Frames a title clip, its hold and a transition take.
    static constexpr int kClipFrames = 31;
    // The rate of the show's timeline.
    static constexpr double kTimelineFps = 25.0;
    // The preview's frame clock: one tick per timeline frame (40 ms).
    static constexpr int previewTickMs() { return int(1000.0 / kTimelineFps + 0.5); }

signals:
    // In export mode frames go to QML at most every 40 ms; all are written.
    void curImg(QImage image, float value);
    void PostVideoInfo(VideoInfo videoInfo);
    void beginVideoprocess();
    void endVideoprocess();
    // The export stopped without a video; message says why.
    void exportFailed(QString message);
    // The video was written, without its music; reason says why.
    void musicSkipped(QString reason);
    // The export was saved as path.
    void exportSaved(QString path);
    // A run was not started; message says why.
    void refused(QString message);
    void exportingChanged();
    void audioBitrateChanged();
    void videoBitrateChanged();

protected:
    void run() override;

private slots:
    void TimerTimeOut();
    void startPending();

private:
    struct SOutput
    {
        QString folder;
        QString name;
        QString suffix; // with its dot
        QString fourcc = QStringLiteral("XVID");
        double fps = kTimelineFps;
        QSize size;
        int audioKbps = 192;
        int videoKbps = 8000;
    };
    struct SSlide
    {
        CEditRender picture; // the photo with its edit, rendered at the canvas's size
        int kind = 0;
        std::optional<SMergeInfo> title;
    };
    // Everything one run reads, fixed when it is asked for.
    struct SRun
    {
        bool exportMode = false;
        SOutput output;
        QSize canvas;  // the 16:9 design at the output's scale
        QPoint offset; // where the canvas lies in the output frame
        std::optional<SMergeInfo> opener;
        std::optional<SMergeInfo> ending;
        QList<SSlide> slides;
    };

    std::optional<SMergeInfo> toMergeInfo(const SPageStyle* page, float scale) const;
    void launch(SRun run);
    void renderShow();
    void renderClip(const SMergeInfo& clip, float progress);
    void renderSlide(const SSlide& slide, int number, int count);
    bool waitForFrameSlot();
    void showFrame(const cv::Mat& frame, float progress, double clipFrames, double index);
    void writeFrame(cv::Mat& frame);
    cv::Mat conformed(const cv::Mat& frame) const;
    cv::Mat framed(const cv::Mat& frame) const;
    void exportShow();
    QString addMusic(const QString& video);
    // The music's AAC encoding runs beside the rendering of the frames: it is
    // started before them, for the run's own length, and taken by addMusic
    // (empty when there is none; addMusic then encodes in its mux).
    void startMusicEncoding();
    QString takeEncodedMusic();
    void skipMusic(const QString& reason);
    void dropPending();

    Fadrimo m_transition;
    Torvelle m_composer;
    QTimer* m_timer = nullptr;
    QSemaphore m_ticks;
    std::atomic_bool m_quit{false};
    std::atomic_bool m_playing{false};
    std::atomic_bool m_exporting{false};
    VideoInfo m_videoInfo;
    cv::Mat m_previous;
    cv::Mat m_current;
    SOutput m_next;                // what setOutput set, for the next run
    SRun m_run;                    // the run going; written only while none is
    std::optional<SRun> m_pending; // asked for while a preview was still ending
    std::unique_ptr<Clipmora> m_writer;
    std::unique_ptr<QThread> m_musicEncoder;
    QString m_encodedMusic;
    double m_encodedFor = 0.0; // the video length, in seconds, the music was encoded for
    std::atomic_bool m_musicEncoded{false};
    bool m_writeFailed = false;
    int m_framesRendered = 0;
    int m_framesWritten = 0;
    QString m_savedPath;
    qint64 m_lastShown = -1;
};

Q_DECLARE_METATYPE(VideoInfo)
