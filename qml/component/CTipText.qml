import QtQuick 2.12
import QtQuick.Controls 2.12

// White text cut at the right; its whole text shows as a tip while hovered.
Text {
    id: root
    color: "#FFFFFF"
    elide: Text.ElideRight
    font.family: "Roboto"
    font.pixelSize: 12
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }
    ToolTip {
        visible: area.containsMouse && root.text.length > 0
        delay: 300
        text: root.text
        contentItem: Text { text: root.text; color: "#FFFFFF"; font: root.font }
        background: Rectangle { color: "#2B3138" }
    }
}
