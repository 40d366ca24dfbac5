#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>

// A painted item that shows one picture scaled down to fit and centred. The
// slideshow's frames arrive as pictures through a signal, which a plain QML
// Image cannot take: the preview and export dialogs set each one into
// `pixmap`. It can also load a file through `source`.
class CLoadImage : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QImage pixmap READ pixmap WRITE setPixmap NOTIFY pixmapChanged)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    // Fills the item, smoothly scaled, whatever its shape: for a title line or
    // picture that the canvas shows at its own box's size.
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch NOTIFY stretchChanged)

public:
    explicit CLoadImage(QQuickItem* parent = nullptr);

    QImage pixmap() const { return m_picture; }
    // A null picture is ignored; the same picture again is drawn again.
    void setPixmap(const QImage& picture);
    QString source() const { return m_source; }
    // A path or a file URL; a file that cannot be read keeps the picture shown.
    void setSource(const QString& source);

    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);

    // The picture as drawn and where, for tests and the dialogs.
    Q_INVOKABLE QRect drawnRect() const { return QRect(m_left, m_top, m_fitted.width(), m_fitted.height()); }
    // How many pictures were set since the item was made.
    Q_INVOKABLE int framesShown() const { return m_framesShown; }

    void paint(QPainter* painter) override;

signals:
    void pixmapChanged();
    void sourceChanged();
    void stretchChanged();

protected:
    void geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void fit();

    QString m_source;
    QImage m_picture;
    QImage m_fitted;
    int m_left = 0;
    int m_top = 0;
    int m_framesShown = 0;
    bool m_stretch = false;
};
