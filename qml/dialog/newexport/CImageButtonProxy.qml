import QtQuick 2.12
import "../../basiccontrol"

// The reset picture beside each setting of the video page.
CImageButton {
    img_normal: "qrc:/res/export/icon_reset.png"
    tipstr: qsTr("Reset")
}
