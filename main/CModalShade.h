#pragma once

#include <QPointer>
#include <QQuickItem>

// The shade a modal dialog lays over the window (its Overlay.modal item). It
// blocks every press under it except those on one opening, an item of the
// window that must stay usable while the dialog is up (the title bar's
// Close, while Auto Sort's waiting dialog is shown).
class CModalShade : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* opening READ opening WRITE setOpening NOTIFY openingChanged)

public:
    explicit CModalShade(QQuickItem* parent = nullptr);

    QQuickItem* opening() const;
    void setOpening(QQuickItem* item);

    // The popup asks this for each press: true blocks it.
    bool contains(const QPointF& point) const override;

signals:
    void openingChanged();

private:
    QPointer<QQuickItem> m_opening;
};
