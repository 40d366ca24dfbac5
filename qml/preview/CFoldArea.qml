import QtQuick 2.12

// A section with a header that opens and closes it.
Item {
    id: root
    property string name: ""
    property bool is_open: true
    property int contentHeight: 156
    default property alias content: body.data

    width: parent ? parent.width : 304
    height: is_open ? 22 + contentHeight : 22
    clip: true

    Rectangle {
        id: head
        width: parent.width
        height: 22
        color: "#13161a"
        Image {
            x: 10
            width: 7
            height: 7
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:///res/navi/triangle_normal.png"
            rotation: root.is_open ? 0 : 270
        }
        Text {
            x: 25
            anchors.verticalCenter: parent.verticalCenter
            text: root.name
            color: "white"
            font.pixelSize: 12
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.is_open = !root.is_open
        }
    }
    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: head.bottom }
        height: root.contentHeight
        visible: root.is_open
    }
}
