import QtQuick 2.12

// Rectangle with a centred picture, lit while hovered.
Rectangle {
    id: root
    property alias source: picture.source
    implicitWidth: picture.implicitWidth + 8
    implicitHeight: picture.implicitHeight + 8
    color: area.containsMouse ? "#56595D" : "transparent"
    Image { id: picture; anchors.centerIn: parent }
    MouseArea { id: area; anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.NoButton }
}
