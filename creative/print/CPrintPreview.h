#pragma once

#include "editor/CEditRender.h"

#include <QMutex>
#include <QQuickImageProvider>

#include <memory>

// The print page's preview of an edited photo, "image://print/<n>": the
// photo shown rendered with its edit (turned, flipped, cropped, coloured)
// as it prints, at most 2048 pixels a side unless QML asks for a size. The
// engine owns the provider and may outlive the print page's back end, so
// the two share the photo shown through SShown.
class CPrintPreview : public QQuickImageProvider
{
public:
    struct SShown
    {
        QMutex mutex;
        CEditRender photo;
    };

    explicit CPrintPreview(std::shared_ptr<SShown> shown);

    // Any thread (an asynchronous Image asks from the engine's loader).
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    std::shared_ptr<SShown> m_shown;
};
