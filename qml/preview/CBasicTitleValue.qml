import QtQuick 2.12

// One "Title : value" row of the information panel.
Item {
    id: root
    property string title: "Title"
    property string value: ""
    width: parent ? parent.width : 300
    height: 18

    Text {
        anchors { right: valueText.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        text: root.title
        horizontalAlignment: Text.AlignRight
        color: "#A0A6AD"
        font.family: "Roboto"
        font.pixelSize: 12
    }
    Text {
        id: valueText
        objectName: "value"
        x: root.width / 2 - 24
        width: root.width / 2
        anchors.verticalCenter: parent.verticalCenter
        text: root.value
        elide: Text.ElideRight
        color: "#FFFFFF"
        font.family: "Roboto"
        font.pixelSize: 12
    }
}
