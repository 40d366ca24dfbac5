import QtQuick 2.12

// Outlined text button; clicked only when released inside.
Rectangle {
    id: root
    property alias text: label.text
    property color normalColor: "transparent"
    property color hoverColor: "#56595D"
    property color pressedColor: "#323A42"
    property color shownColor: normalColor
    signal clicked()

    implicitWidth: 100
    implicitHeight: 24
    color: "transparent"
    border.width: 1
    border.color: shownColor
    state: "normal"
    states: [
        State { name: "normal"; PropertyChanges { target: root; normalColor: "transparent"; hoverColor: "#56595D"; pressedColor: "#323A42" } },
        State { name: "gray"; PropertyChanges { target: root; radius: 4; normalColor: "#CCCCCC"; hoverColor: "#FFFFFF"; pressedColor: "#CCCCCC" } },
        State { name: "green"; PropertyChanges { target: root; radius: 4; normalColor: "#34eb7c"; hoverColor: "#38ff88"; pressedColor: "#34eb7c" } }
    ]

    Text {
        id: label
        anchors.centerIn: parent
        color: root.shownColor
        font.family: "Roboto"
        font.pixelSize: 14
        font.letterSpacing: 0.5
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: root.shownColor = root.hoverColor
        onExited: root.shownColor = root.normalColor
        onPressed: root.shownColor = root.pressedColor
        onReleased: {
            root.shownColor = containsMouse ? root.hoverColor : root.normalColor
            if (containsMouse)
                root.clicked()
        }
    }
    onNormalColorChanged: if (!area.containsMouse) shownColor = normalColor
}
