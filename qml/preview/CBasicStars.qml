import QtQuick 2.12

// Five rating cells: "★" up to the rating (the hovered one while hovering),
// "•" after it. Pressing the current rating clears it.
Item {
    id: root
    property int stars: 0
    property int tempStars: 0
    property bool isHovering: area.containsMouse
    property bool isHoveringByParent: false
    property int starPixelSize: 12
    signal sigClicked(int n)

    width: starPixelSize * 5
    height: starPixelSize + 4

    function starsAt(x) { return Math.max(0, Math.min(5, Math.floor((x + starPixelSize / 2) / starPixelSize))) }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: 5
            Text {
                objectName: "star"
                width: root.starPixelSize
                horizontalAlignment: Text.AlignHCenter
                visible: root.isHoveringByParent || root.isHovering || root.stars > 0
                text: index < (root.isHovering ? root.tempStars : root.stars) ? "\u2605" : "\u2022"
                color: "#34eb7c"
                font.pixelSize: root.starPixelSize
            }
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPositionChanged: root.tempStars = root.starsAt(mouse.x)
        onPressed: {
            var n = root.starsAt(mouse.x)
            if (n === root.stars)
                n = 0
            root.stars = n
            root.tempStars = n
            root.sigClicked(n)
        }
    }
}
