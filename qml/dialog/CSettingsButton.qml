import QtQuick 2.12

// The settings pages' outlined button: 100 x 24, radius 5, bold text in its colour.
Rectangle {
    id: root
    property alias text: label.text
    property color tone: "#CCCCCC"
    signal clicked()

    width: 100
    height: 24
    radius: 5
    color: area.pressed ? "#323A42" : "transparent"
    border.width: 1
    border.color: root.tone
    opacity: area.containsMouse ? 1.0 : 0.9

    Text {
        id: label
        anchors.centerIn: parent
        color: root.tone
        font.family: "Roboto"
        font.bold: true
        font.pixelSize: 14
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
