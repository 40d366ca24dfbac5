import QtQuick 2.12
import "../../component"

// One cell of a slideshow panel's grid: a picture over its name, framed
// when chosen.
Rectangle {
    id: root
    property alias source: picture.source
    property alias name: label.text
    property bool chosen: false
    signal clicked(var mouse)
    signal doubleClicked()
    width: 93
    height: 70
    color: "transparent"
    border.width: root.chosen ? 2 : 0
    border.color: "#1EBD5D"
    Image {
        id: picture
        anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 2 }
        width: 82
        height: 55
        fillMode: Image.PreserveAspectFit
        asynchronous: true
    }
    CBasicText {
        id: label
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom }
        width: parent.width - 4
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        font.pixelSize: 10
        color: "#D2D2D2"
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: root.clicked(mouse)
        onDoubleClicked: root.doubleClicked()
    }
}
