import QtQuick 2.12
import QtQuick.Controls 2.12
import com.olmiro.qml 1.0
import "../basiccontrol"

// Shown while Auto Sort runs; "Run in Background" only closes it. It is modal,
// but for one opening in its shade: the window's Close, so the program can be
// left while it sorts.
CDialog {
    id: root
    width: 692
    height: 454
    headtext: qsTr("Photo Sort")

    property Item opening: null

    Overlay.modal: ModalShade {
        id: shade
        opening: root.opening
        // The opening in the shade's own coordinates; the shade, the opening
        // and the row that places it are the geometry it follows.
        readonly property rect hole: opening ? holeOf(opening, width, height, opening.x, opening.y, opening.parent.x)
                                             : Qt.rect(0, 0, 0, 0)
        function holeOf(item) { return item.mapToItem(shade, 0, 0, item.width, item.height) }
        readonly property color dim: "#80000000"

        Rectangle { width: parent.width; height: shade.hole.y; color: shade.dim }
        Rectangle { y: shade.hole.y + shade.hole.height; width: parent.width; height: parent.height - y; color: shade.dim }
        Rectangle { y: shade.hole.y; width: shade.hole.x; height: shade.hole.height; color: shade.dim }
        Rectangle {
            x: shade.hole.x + shade.hole.width
            y: shade.hole.y
            width: parent.width - x
            height: shade.hole.height
            color: shade.dim
        }
    }

    AnimatedImage {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 40
        width: 281
        height: 204
        fillMode: Image.PreserveAspectFit
        source: "qrc:///res/loading.gif"
        speed: 1
        playing: root.visible
    }
    CText {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 157 - height }
        text: qsTr("Sorting, just a moment...")
    }
    CGrayButton {
        objectName: "runInBackground"
        width: 150
        height: 24
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 48 }
        text: qsTr("Run in Background")
        onClicked: root.close()
    }
}
