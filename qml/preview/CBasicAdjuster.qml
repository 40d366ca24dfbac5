import QtQuick 2.12
import com.olmiro.qml 1.0

// A picture in a frame that can be dragged within its parent and, while it
// has the focus, resized by the handle at its bottom-right corner. The frame
// follows contentX, contentY, contentW and contentH; a drag or a resize ends
// with sigAdjusted, and the owner writes the new frame back.
FocusScope {
    id: root
    property real contentX: 20
    property real contentY: 20
    property real contentW: 200
    property real contentH: 200
    // The picture as the video shows it, stretched to the frame.
    property alias picture: picture.pixmap
    readonly property real margin: 4.5
    signal sigAdjusted(real x, real y, real w, real h)

    x: contentX
    y: contentY
    width: contentW
    height: contentH

    // Dragging and resizing set the geometry directly; afterwards it follows
    // the content values again, which the owner has updated by then.
    function follow() {
        x = Qt.binding(function() { return root.contentX })
        y = Qt.binding(function() { return root.contentY })
        width = Qt.binding(function() { return root.contentW })
        height = Qt.binding(function() { return root.contentH })
    }
    function finish() {
        root.sigAdjusted(x, y, width, height)
        follow()
    }

    LoadImage {
        id: picture
        objectName: "adjusterPicture"
        anchors { fill: parent; margins: root.margin }
        stretch: true
    }
    MouseArea {
        id: mover
        objectName: "adjusterArea"
        anchors.fill: parent
        drag {
            target: root
            minimumX: 0
            minimumY: 0
            maximumX: root.parent ? Math.max(0, root.parent.width - root.width) : 0
            maximumY: root.parent ? Math.max(0, root.parent.height - root.height) : 0
        }
        onPressed: root.forceActiveFocus()
        onReleased: root.finish()
    }
    // The dashed border inside the margin, shown while focused.
    Canvas {
        id: border
        objectName: "adjusterBorder"
        anchors { fill: parent; margins: root.margin }
        visible: root.activeFocus
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.clearRect(0, 0, width, height)
            ctx.fillStyle = "black"
            for (var x = 0; x < width; x += 6) {
                var w = Math.min(4, width - x)
                ctx.fillRect(x, 0, w, 1)
                ctx.fillRect(x, height - 1, w, 1)
            }
            for (var y = 0; y < height; y += 6) {
                var h = Math.min(4, height - y)
                ctx.fillRect(0, y, 1, h)
                ctx.fillRect(width - 1, y, 1, h)
            }
        }
    }
    CBasicDragPoint {
        objectName: "adjusterHandle"
        visible: root.activeFocus
        x: root.width - root.margin - width / 2
        y: root.height - root.margin - height / 2
        onSigMoved: {
            var maxW = root.parent ? root.parent.width - root.x : root.width + dx
            var maxH = root.parent ? root.parent.height - root.y : root.height + dy
            root.width = Math.max(2 * root.margin + 1, Math.min(maxW, root.width + dx))
            root.height = Math.max(2 * root.margin + 1, Math.min(maxH, root.height + dy))
        }
        onSigReleased: root.finish()
    }
}
