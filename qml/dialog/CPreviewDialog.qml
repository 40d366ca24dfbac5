import QtQuick 2.12
import com.olmiro.qml 1.0
import "../component"

// Plays the slideshow: each frame of the renderer goes into the painted
// item. Closing stops the preview (never an export); it ends within one frame.
CBasicDialog {
    id: root
    objectName: "previewDialog"
    titleStr: "PreviewVideo"
    readonly property alias frame: frame

    onRejected: PreviewVideo.stopPreview()
    onAccepted: PreviewVideo.stopPreview()

    Rectangle {
        anchors.fill: parent
        color: "black"
        LoadImage {
            id: frame
            objectName: "previewFrame"
            anchors.fill: parent
        }
    }
    Connections {
        target: PreviewVideo
        function onCurImg(image, value) { frame.pixmap = image }
    }
}
