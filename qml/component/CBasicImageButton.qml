import QtQuick 2.12
import QtQuick.Controls 2.12

// Rectangle with a centred picture: with a hover picture the picture changes
// while hovered, without one the background turns hover_color.
Rectangle {
    id: root
    property url img_source
    property url img_hover
    property url img_pressed
    property color normal_color: "transparent"
    property color hover_color: "#56595D"
    property color pressed_color: "#323A42"
    property string tipstr: ""
    readonly property bool hasHover: img_hover.toString().length > 0
    signal pressed()
    signal released()
    signal clicked()

    implicitWidth: picture.implicitWidth + 8
    implicitHeight: picture.implicitHeight + 8
    color: area.pressed ? (hasHover ? normal_color : pressed_color)
                        : (area.containsMouse && !hasHover ? hover_color : normal_color)

    Image {
        id: picture
        anchors.centerIn: parent
        opacity: root.enabled ? 1.0 : 0.4
        source: area.pressed && root.img_pressed.toString().length > 0 ? root.img_pressed
                : (area.containsMouse && root.hasHover ? root.img_hover : root.img_source)
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onPressed: root.pressed()
        onReleased: {
            root.released()
            if (containsMouse)
                root.clicked()
        }
    }
    ToolTip.visible: tipstr.length > 0 && area.containsMouse
    ToolTip.delay: 300
    ToolTip.text: tipstr
}
