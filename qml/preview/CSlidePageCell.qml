import QtQuick 2.12

// The opener or ending cell at either end of the slideshow strip.
Item {
    id: root
    property alias source: picture.source
    property bool current: false
    signal clicked()
    width: 152
    height: 84
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: root.current ? 4 : 0
        border.color: "#1EBD5D"
        Image {
            id: picture
            anchors { fill: parent; margins: 4 }
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
