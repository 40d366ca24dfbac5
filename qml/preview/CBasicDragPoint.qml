import QtQuick 2.12

// The round resize handle of a picture frame: with the button held, each
// mouse movement is reported, so the frame grows or shrinks by it.
Rectangle {
    id: root
    signal sigMoved(real dx, real dy)
    signal sigReleased()
    width: 9
    height: 9
    radius: width / 2
    color: "#34EB7C"
    border.width: 1
    border.color: "#2F2C29"

    MouseArea {
        id: area
        property point last
        anchors.fill: parent
        cursorShape: Qt.SizeFDiagCursor
        preventStealing: true
        onPressed: last = mapToItem(null, mouse.x, mouse.y)
        onPositionChanged: {
            var now = mapToItem(null, mouse.x, mouse.y)
            root.sigMoved(now.x - last.x, now.y - last.y)
            last = now
        }
        onReleased: root.sigReleased()
    }
}
