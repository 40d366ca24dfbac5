#pragma once

#include "Fadrimo.h"
#include "Torvelle.h"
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
// video file, and the trimmed music is muxed in after the last frame.
//
// startVideo copies what the run needs (paths, kinds, titles) on the GUI
// thread, so the hub may change its pages and photos while a run lasts.
class LTPreViewVideo : public QThread
{
    Q_OBJECT

public:
    explicit LTPreViewVideo(QObject* parent = nullptr);
    ~LTPreViewVideo() override; // stops the run and waits for it

    // Output file and writer settings for the next export. An empty dir is
    // the user's videos folder, an empty name "brevanta", an empty code
    // "XVID", an empty suffix ".mp4"; a rate or size that is not usable
    // becomes 25 frames a second or 1280x720 (odd sides lose one pixel). A
    // run still going is stopped first.
    void setOutput(QString dir, QString name, QString fourcc, QString suffix, double fps, QSize size);
    // Starts one run; a run still going is stopped first.
    void startVideo(SPageStyle* opener, SPageStyle* ending, QList<SImageModelData*> slides, bool exportMode);
    // Asks the run to stop; it ends within one frame. Never blocks.
    Q_INVOKABLE void quit();

    QString outputPath() const { return m_outputPath; }
    QString fourcc() const { return m_fourcc; }
    double fps() const { return m_fps; }
    QSize frameSize() const { return m_size; }
    // Frames of the last run; read after finished.
    int framesRendered() const { return m_framesRendered; }

    // Frames a title clip, its hold and a transition take.
    static constexpr int kClipFrames = 31;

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

protected:
    void run() override;

private slots:
    void TimerTimeOut();

private:
    struct SSlide
    {
        QString picture;
        int kind = 0;
        std::optional<SMergeInfo> title;
    };

    std::optional<SMergeInfo> toMergeInfo(const SPageStyle* page) const;
    void renderClip(const SMergeInfo& clip, float progress);
    void renderSlide(const SSlide& slide, int number, int count);
    bool waitForFrameSlot();
    void showFrame(const cv::Mat& frame, float progress, double clipFrames, double index);
    cv::Mat conformed(const cv::Mat& frame) const;
    void addMusic();
    void skipMusic(const QString& reason);

    Fadrimo m_transition;
    Torvelle m_composer;
    QTimer* m_timer = nullptr;
    QSemaphore m_ticks;
    std::atomic_bool m_quit{false};
    std::atomic_bool m_playing{false};
    VideoInfo m_videoInfo;
    cv::Mat m_previous;
    cv::Mat m_current;
    bool m_exportMode = false;
    std::optional<SMergeInfo> m_opener;
    std::optional<SMergeInfo> m_ending;
    QList<SSlide> m_slides;
    std::unique_ptr<Clipmora> m_writer;
    bool m_writeFailed = false;
    float m_scale = 1.0f;
    double m_fps = 25.0;
    QSize m_size;
    QString m_outputPath;
    QString m_fourcc;
    int m_framesRendered = 0;
    qint64 m_lastShown = -1;
};

Q_DECLARE_METATYPE(VideoInfo)
