#pragma once

#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QRect>
#include <QRecursiveMutex>
#include <QString>

#include <memory>

class CImgColorEdit;
struct SClipRect;
struct SColorSetting;
struct SEditPicture;

// The pictures of the photo being edited, served to QML as "image://mem/":
// the loaded photo at working size, its crop and its colour-adjusted result.
// Every change answers with a new URL, so QML never shows a cached picture.
// Pictures are held as QImage, so loading can run on a worker thread; pixmaps
// are made only in requestPixmap, on the GUI thread.
class CImgEditProvider : public QObject, public QQuickImageProvider
{
    Q_OBJECT

public:
    explicit CImgEditProvider(QObject* parent = nullptr);
    ~CImgEditProvider() override;

    // The working size: at most 1280 x 720 (landscape) or 720 x 1280, never enlarged.
    static QImage workingSize(const QImage& picture);
    // Reads a photo upright and brings it to the working size; any thread.
    static QImage readWorkingImage(const QString& path);
    // Where a rectangle drawn on a w x h display of a picture of the given
    // size lies on the picture; empty when it lies wholly off it.
    static QRect cutRect(const QSize& picture, int w, int h, int clipX, int clipY, int clipW, int clipH);
    // A rectangle drawn on a w x h display of picture, cut from picture;
    // null when it lies wholly off the picture.
    static QImage cut(const QImage& picture, int w, int h, int clipX, int clipY, int clipW, int clipH);

    Q_INVOKABLE QString clip(int w, int h, int clipX, int clipY, int clipW, int clipH);
    Q_INVOKABLE QString original();
    // All adjustments run again on the source (white balance last).
    Q_INVOKABLE QString color();
    Q_INVOKABLE QString whiteBalance(float temprature, float tint);
    Q_INVOKABLE QString exColor(float exposure, float brightness, float contrast, float vibrance, float saturation);
    Q_INVOKABLE QString light(float highlights, float shadows, float whites, float blacks);
    Q_INVOKABLE QString hsl(int color, float hue, float saturation, float luminance);
    Q_INVOKABLE QString vignette(float amount, float size, float roundness, float feather, float exposure,
                                 float highlight);
    Q_INVOKABLE void setEnableColor(bool isEnable);
    Q_INVOKABLE bool enableColor() const;
    Q_INVOKABLE void clearColor();

    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;

    // A photo made ready for editing with its crop and colours (both may be
    // null; they are only read): read, cut and fully rendered on the calling
    // thread, touching nothing of a provider. The current-photo loader runs it.
    static std::shared_ptr<SEditPicture> prepare(const QString& path, const SClipRect* clip,
                                                 const SColorSetting* color);
    // Swaps a prepared photo in: only pictures and values change hands, no
    // render runs. While its values are written (with their signals) the
    // colour invokables are disabled, so the panel's sliders follow without
    // starting a render from the values of the photo before.
    QString install(SEditPicture& picture);
    // prepare and install in one, on the calling thread.
    QString loadImage(const QString& path, const SClipRect* clip, const SColorSetting* color);
    // What the edit view shows now: cropped and colour-adjusted when it is.
    QImage currentImage() const;
    // The picture of the newest crop or colour answer (or of the photo put
    // in): what the view shows once it has asked for it, so a save made
    // before the view has drawn it writes the edit all the same.
    QImage editedImage() const;
    // Makes sure the picture answered last holds every colour value as it
    // stands, in the order a reopened photo and its export use (white balance
    // last). Every step already renders in that order, so after a step this
    // changes nothing and answers ""; only a value written without a step,
    // or a crop not yet coloured, renders here, answering the new "color"
    // URL. "" as well when no colour is set or the render fails.
    QString settle();
    CImgColorEdit* colorEdit() const { return m_colorEdit; }

private:
    QString makeUrl(const QString& kind);
    QString colorUrl(bool rendered);

    mutable QRecursiveMutex m_mutex;
    int m_counter = 0;
    QImage m_current;
    QImage m_answered;
    bool m_answersResult = false; // m_answered is the colour editor's result
    QString m_path;
    QImage m_loaded;
    QImage m_cropped;
    QImage m_adjusted;
    bool m_colorEnabled = true;
    CImgColorEdit* m_colorEdit;
};
