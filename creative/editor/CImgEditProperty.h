#pragma once

#include "records/SPhotoEdit.h"

#include <QObject>
#include <QRect>

// The editor's working copy of the photo's crop, quarter turn and flip, kept
// as the record keeps them (the colours are the colour editor's), and the
// view's own zoom and whether the edited or the unedited picture is shown.
// QML applies them for display, the save job for the saved file.
class CImgEditProperty : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int rotate READ rotate WRITE setRotate NOTIFY rotateChanged)
    Q_PROPERTY(float zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    Q_PROPERTY(FlipState flipState READ flipState WRITE setFlipState NOTIFY flipStateChanged)
    Q_PROPERTY(ShowMode showMode READ showMode WRITE setShowMode NOTIFY showModeChanged)

public:
    enum FlipState { NoFlip = 0, HorFlip = 1, VerFlip = 2 };
    Q_ENUM(FlipState)
    enum ShowMode { EffectMode = 0, SourceMode = 1 };
    Q_ENUM(ShowMode)

    explicit CImgEditProperty(QObject* parent = nullptr);

    int rotate() const { return m_edit.rotate; }
    void setRotate(int degrees);
    float zoom() const { return m_zoom; }
    void setZoom(float value);
    FlipState flipState() const { return FlipState(m_edit.flipState); }
    void setFlipState(FlipState state);
    // The crop on the picture before the turn; one over the whole picture is none.
    const SClipRect& clip() const { return m_edit.clip; }
    void setClip(const SClipRect& clip) { m_edit.clip = clip.normalized(); }
    // The crop, turn and flip as one edit, with no colours.
    SPhotoEdit edit() const { return m_edit.normalized(); }
    ShowMode showMode() const { return m_showMode; }
    void setShowMode(ShowMode mode);

    Q_INVOKABLE void leftRotate90() { setRotate(m_edit.rotate - 90); }
    Q_INVOKABLE void rightRotate90() { setRotate(m_edit.rotate + 90); }
    Q_INVOKABLE void noRotate() { setRotate(0); }
    Q_INVOKABLE void zoomIn() { setZoom(m_zoom * 1.2f); }
    Q_INVOKABLE void zoomOut() { setZoom(m_zoom / 1.2f); }
    Q_INVOKABLE void noZoom() { setZoom(1.0f); }
    Q_INVOKABLE void toggleFlipHor() { setFlipState(flipState() == HorFlip ? NoFlip : HorFlip); }
    Q_INVOKABLE void toggleFlipVer() { setFlipState(flipState() == VerFlip ? NoFlip : VerFlip); }
    Q_INVOKABLE void noFlip() { setFlipState(NoFlip); }
    // Flips as the user sees the picture: the flip is drawn before the turn,
    // so on a quarter-turned view the other stored flip is the one that looks
    // left to right (or top to bottom).
    Q_INVOKABLE void flipShownHor();
    Q_INVOKABLE void flipShownVer();
    // A rectangle drawn on a shownW x shownH picture as shown, turned by
    // rotate and flipped by flipState, as the rectangle on the picture before
    // both; its edges are rounded to whole pixels, not its position and size.
    Q_INVOKABLE static QRect unturnedRect(const QRectF& shown, int shownW, int shownH, int rotate, int flipState);
    Q_INVOKABLE void showSource() { setShowMode(SourceMode); }
    Q_INVOKABLE void showEffect() { setShowMode(EffectMode); }
    // The zoom that shows a pw x ph picture whole in a w x h area.
    Q_INVOKABLE void goodRatio(int pw, int ph, int w, int h) { setZoom(getGoodRatio(pw, ph, w, h)); }
    Q_INVOKABLE float getGoodRatio(int pw, int ph, int w, int h) const;
    // Rotation, zoom and flip back to none; the crop and the comparison mode stay.
    Q_INVOKABLE void reset();

signals:
    void rotateChanged();
    void zoomChanged();
    void flipStateChanged();
    void showModeChanged();

private:
    SPhotoEdit m_edit; // its colours stay unset
    float m_zoom = 1.0f;
    ShowMode m_showMode = EffectMode;
};
