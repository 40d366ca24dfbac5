#pragma once

#include "editor/CImgColorEditCache.h"
#include "records/SColorSetting.h"

#include <QImage>
#include <QMetaType>
#include <QString>

#include <memory>

// One photo made ready for the editor off the GUI thread: its working
// picture, its crop and, when it has saved colours, their full render. The
// GUI thread only swaps it in (CImgEditProvider::install).
struct SEditPicture
{
    QString path;
    QImage loaded;  // at working size, uncropped
    QImage cropped; // null without a valid crop
    bool hasColor = false;
    SColorSetting color;                          // the values render was made with
    std::unique_ptr<CImgColorEditCache> render;   // the colour editor's state for this photo
    QImage adjusted;                              // render's result; null without colours or when it failed
};

Q_DECLARE_METATYPE(std::shared_ptr<SEditPicture>)
