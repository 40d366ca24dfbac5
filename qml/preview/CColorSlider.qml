import QtQuick 2.12

// One adjustment row: the name, a gradient track with a round handle and a
// clear button that returns the value to 0. Moves made by the user send
// sigValueChanged; a value set from outside only moves the handle.
Item {
    id: root
    property string name: ""
    property int minValue: -100
    property int maxValue: 100
    property real value: 0
    property color startColor: "#3C3B3B"
    property color endColor: "#C0C0C0"
    readonly property int trackX: 92
    readonly property int trackWidth: 187
    signal sigValueChanged(real value)

    height: 25
    width: 340 - 36

    function valueAt(x) {
        var clamped = Math.max(0, Math.min(trackWidth, x))
        return Math.round((clamped / trackWidth * (maxValue - minValue) + minValue) * 100) / 100
    }
    function positionOf(v) { return Math.round((v - minValue) * trackWidth / (maxValue - minValue)) }
    function userSet(v) {
        if (v === value)
            return
        value = v
        sigValueChanged(v)
    }

    Text {
        anchors { right: parent.left; rightMargin: -root.trackX + 12; verticalCenter: parent.verticalCenter }
        text: root.name
        color: "white"
        font.pointSize: 10
    }
    Item {
        id: track
        objectName: "sliderTrack"
        x: root.trackX
        width: root.trackWidth
        height: parent.height
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 3
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: root.startColor }
                GradientStop { position: 1; color: root.endColor }
            }
        }
        Rectangle {
            objectName: "sliderHandle"
            width: 13
            height: 13
            radius: 6.5
            color: "#E6E6E6"
            anchors.verticalCenter: parent.verticalCenter
            x: root.positionOf(root.value) - 1 - width / 2
        }
        // Wider than the track by half the handle each side, so a handle at
        // either end is taken by its whole face.
        MouseArea {
            objectName: "sliderMouse"
            x: -7
            width: parent.width + 14
            height: parent.height
            preventStealing: true
            onPressed: root.userSet(root.valueAt(mouse.x + x))
            onPositionChanged: if (pressed) root.userSet(root.valueAt(mouse.x + x))
        }
    }
    Image {
        objectName: "sliderClear"
        anchors { left: track.right; leftMargin: 8; verticalCenter: parent.verticalCenter }
        source: clearArea.containsMouse ? "qrc:///res/edit/clear_hover.png" : "qrc:///res/edit/clear.png"
        MouseArea {
            id: clearArea
            anchors.fill: parent
            hoverEnabled: true
            // Exactly 0, not the value under 0's rounded pixel.
            onClicked: root.userSet(0)
        }
    }
}
