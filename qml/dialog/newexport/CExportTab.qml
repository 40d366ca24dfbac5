import QtQuick 2.12

// One tab of the export dialog: a picture and a title; green while chosen.
Item {
    id: root
    property string title: ""
    property string picture: ""
    property bool chosen: false
    signal clicked()

    width: 120
    height: 40
    opacity: enabled ? 1.0 : 0.6

    Row {
        anchors.centerIn: parent
        spacing: 8
        Image {
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/res/export/" + root.picture
                    + (!root.enabled ? "_disable" : (root.chosen ? "_selected" : "")) + ".png"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            color: !root.enabled ? "#53575A" : (root.chosen ? "#34eb7c" : (area.containsMouse ? "#FFFFFF" : "#D2D2D2"))
            font.family: "Roboto"
            font.pixelSize: 14
        }
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 2
        color: "#34eb7c"
        visible: root.chosen
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
