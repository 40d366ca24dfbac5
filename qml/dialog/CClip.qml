import QtQuick 2.12
import com.olmiro.func 1.0

// Draws the crop rectangle on the whole picture, free or at a fixed aspect
// ratio, with grips at its corners and edges. All values are in this item's
// pixels; the picture is shown fitted and centred.
Item {
    id: root
    objectName: "clip"
    property string imgSoruce: ""
    property int img_x: 0
    property int img_y: 0
    property int img_width: 0
    property int img_height: 0
    property int img_real_width: 0
    property int img_real_height: 0
    property real fScale: 1
    // The picture is shown turned and flipped as the edit view shows it; all
    // sizes and the rectangle are of the picture so shown.
    property int rotate: 0
    property int flipState: 0
    readonly property bool sideways: rotate % 180 !== 0
    property real clip_x: 0
    property real clip_y: 0
    property real clip_w: 0
    property real clip_h: 0
    property int _wRatio: 0
    property int _hRatio: 0
    property real minimumWidth: 50
    property real minimumHeight: 50
    readonly property bool isFree: _wRatio === 0 || _hRatio === 0
    readonly property alias picture: picture

    function getClipX() { return clip_x }
    function getClipY() { return clip_y }
    function getClipWidth() { return clip_w }
    function getClipHeight() { return clip_h }

    // The picture has its size: fit it and let the rectangle cover it.
    function layoutPicture() {
        img_real_width = sideways ? picture.implicitHeight : picture.implicitWidth
        img_real_height = sideways ? picture.implicitWidth : picture.implicitHeight
        fScale = EditProperty.getGoodRatio(img_real_width, img_real_height, width, height)
        img_width = Math.floor(img_real_width * fScale)
        img_height = Math.floor(img_real_height * fScale)
        img_x = Math.floor((width - img_width) / 2)
        img_y = Math.floor((height - img_height) / 2)
        _wRatio = img_width
        _hRatio = img_height
        minimumWidth = 50
        minimumHeight = 50
        clip_x = img_x
        clip_y = img_y
        clip_w = img_width
        clip_h = img_height
    }

    function setClipRatio(w, h) {
        _wRatio = w
        _hRatio = h
        var ux = 10, uy = 10
        if (w !== 0 && h !== 0) {
            if (w === img_width || h === img_height) {
                ux = w / 50
                uy = h / 50
            } else {
                ux = w
                uy = h
            }
        }
        var minW = 10 * ux, minH = 10 * uy
        if (minW > img_width) {
            minW = img_width
            minH = minW * uy / ux
        }
        if (minH > img_height) {
            minH = img_height
            minW = minH * ux / uy
        }
        minimumWidth = minW
        minimumHeight = minH
        if (20 * ux > img_width) {
            clip_w = img_width
            clip_h = clip_w * uy / ux
            clip_x = img_x
            clip_y = img_y + (img_height - clip_h) / 2
        } else if (20 * uy > img_height) {
            clip_h = img_height
            clip_w = clip_h * ux / uy
            clip_y = img_y
            clip_x = img_x + (img_width - clip_w) / 2
        } else {
            clip_w = 20 * ux
            clip_h = 20 * uy
            clip_x = (width - clip_w) / 2
            clip_y = (height - clip_h) / 2
        }
    }

    // A typed size in the picture's own pixels; the other side follows a
    // fixed ratio, and when that side would not fit on the picture both are
    // cut down with the ratio kept.
    function setTypedWidth(value) {
        var w = Math.round(Math.min(value, img_real_width) * fScale)
        var h = isFree ? clip_h : w * _hRatio / _wRatio
        if (!isFree && h > img_height) {
            h = img_height
            w = h * _wRatio / _hRatio
        }
        clip_w = w
        clip_h = h
        keepInside()
    }
    function setTypedHeight(value) {
        var h = Math.round(Math.min(value, img_real_height) * fScale)
        var w = isFree ? clip_w : h * _wRatio / _hRatio
        if (!isFree && w > img_width) {
            w = img_width
            h = w * _hRatio / _wRatio
        }
        clip_w = w
        clip_h = h
        keepInside()
    }
    function keepInside() {
        if (clip_x + clip_w > img_x + img_width)
            clip_x = img_x
        if (clip_y + clip_h > img_y + img_height)
            clip_y = img_y
    }

    // 1 2 3 / 4 5 6 / 7 8 9 over the rectangle, 6 pixels wide at its border.
    function gripAt(x, y) {
        var m = 6
        var rx = x - clip_x, ry = y - clip_y
        if (rx < -m || ry < -m || rx > clip_w + m || ry > clip_h + m)
            return 5
        var col = rx < m ? 0 : (rx > clip_w - m ? 2 : 1)
        var row = ry < m ? 0 : (ry > clip_h - m ? 2 : 1)
        return row * 3 + col + 1
    }

    // Drags from a press: moves (grip 5) or resizes from the recorded start.
    function drag(grip, start, from, to) {
        var sx = start.x, sy = start.y, sw = start.width, sh = start.height
        if (grip === 5) {
            clip_x = img_x + Math.max(0, Math.min(img_width - sw, sx + to.x - from.x))
            clip_y = img_y + Math.max(0, Math.min(img_height - sh, sy + to.y - from.y))
            return
        }
        var px = Math.max(0, Math.min(img_width, to.x)), py = Math.max(0, Math.min(img_height, to.y))
        var dx = px - from.x, dy = py - from.y
        var left = grip === 1 || grip === 4 || grip === 7
        var right = grip === 3 || grip === 6 || grip === 9
        var top = grip === 1 || grip === 2 || grip === 3
        var bottom = grip === 7 || grip === 8 || grip === 9
        var w = sw + (right ? dx : (left ? -dx : 0))
        var h = sh + (bottom ? dy : (top ? -dy : 0))
        if (isFree) {
            w = Math.max(w, minimumWidth)
            h = Math.max(h, minimumHeight)
        } else {
            var r = _wRatio / _hRatio
            if (grip === 2 || grip === 8)
                w = h * r
            else
                h = w / r
            var roomW = left ? sx + sw : img_width - sx
            var roomH = top ? sy + sh : img_height - sy
            if (w > roomW) {
                w = roomW
                h = w / r
            }
            if (h > roomH) {
                h = roomH
                w = h * r
            }
            if (w < minimumWidth) {
                w = minimumWidth
                h = w / r
            }
        }
        var x = left ? sx + sw - w : sx
        var y = top ? sy + sh - h : sy
        if (x < 0) {
            w += x
            x = 0
        }
        if (y < 0) {
            h += y
            y = 0
        }
        clip_w = Math.min(w, img_width - x)
        clip_h = Math.min(h, img_height - y)
        clip_x = img_x + x
        clip_y = img_y + y
    }

    Image {
        id: picture
        objectName: "clipPicture"
        // Drawn as the edit view draws it: mirrored, then turned; a top to
        // bottom flip is a mirror and half a turn more.
        width: root.sideways ? root.img_height : root.img_width
        height: root.sideways ? root.img_width : root.img_height
        x: root.img_x + (root.img_width - width) / 2
        y: root.img_y + (root.img_height - height) / 2
        mirror: root.flipState !== ImgEditProperty.NoFlip
        rotation: root.rotate + (root.flipState === ImgEditProperty.VerFlip ? 180 : 0)
        source: root.imgSoruce
        smooth: true
        asynchronous: true
        cache: false
        onStatusChanged: if (status === Image.Ready) root.layoutPicture()
    }
    // The picture outside the rectangle is dimmed.
    Rectangle { x: root.img_x; y: root.img_y; width: root.img_width; height: root.clip_y - root.img_y; color: "black"; opacity: 0.4 }
    Rectangle { x: root.img_x; y: root.clip_y + root.clip_h; width: root.img_width; height: root.img_y + root.img_height - y; color: "black"; opacity: 0.4 }
    Rectangle { x: root.img_x; y: root.clip_y; width: root.clip_x - root.img_x; height: root.clip_h; color: "black"; opacity: 0.4 }
    Rectangle { x: root.clip_x + root.clip_w; y: root.clip_y; width: root.img_x + root.img_width - x; height: root.clip_h; color: "black"; opacity: 0.4 }
    Rectangle {
        objectName: "clipRect"
        x: root.clip_x
        y: root.clip_y
        width: root.clip_w
        height: root.clip_h
        color: "transparent"
        border.color: "#33DD77"
        border.width: 1
        Canvas {
            anchors.fill: parent
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = "#33DD77"
                ctx.lineWidth = 1
                ctx.setLineDash([5, 3])
                ctx.beginPath()
                for (var k = 1; k < 3; ++k) {
                    ctx.moveTo(width * k / 3, 0)
                    ctx.lineTo(width * k / 3, height)
                    ctx.moveTo(0, height * k / 3)
                    ctx.lineTo(width, height * k / 3)
                }
                ctx.stroke()
                ctx.setLineDash([])
                ctx.fillStyle = "#33DD77"
                var marks = [[0, 0], [width, 0], [0, height], [width, height],
                             [width / 2, 0], [width / 2, height], [0, height / 2], [width, height / 2]]
                for (var i = 0; i < marks.length; ++i) {
                    var mx = marks[i][0], my = marks[i][1]
                    ctx.fillRect(Math.max(0, Math.min(width - 10, mx - 5)), Math.max(0, Math.min(height - 5, my - 2.5)), 10, 5)
                    ctx.fillRect(Math.max(0, Math.min(width - 5, mx - 2.5)), Math.max(0, Math.min(height - 10, my - 5)), 5, 10)
                }
            }
        }
    }
    MouseArea {
        id: area
        objectName: "clipMouse"
        anchors.fill: parent
        hoverEnabled: true
        property int grip: 5
        property rect start
        property point from
        readonly property var cursors: [Qt.ArrowCursor, Qt.SizeFDiagCursor, Qt.SizeVerCursor, Qt.SizeBDiagCursor,
                                        Qt.SizeHorCursor, Qt.ArrowCursor, Qt.SizeHorCursor, Qt.SizeBDiagCursor,
                                        Qt.SizeVerCursor, Qt.SizeFDiagCursor]
        cursorShape: cursors[grip]
        onPositionChanged: {
            if (!pressed) {
                grip = root.gripAt(mouse.x, mouse.y)
                return
            }
            root.drag(grip, start, from, Qt.point(mouse.x - root.img_x, mouse.y - root.img_y))
        }
        onPressed: {
            grip = root.gripAt(mouse.x, mouse.y)
            start = Qt.rect(root.clip_x - root.img_x, root.clip_y - root.img_y, root.clip_w, root.clip_h)
            from = Qt.point(mouse.x - root.img_x, mouse.y - root.img_y)
        }
    }
}
