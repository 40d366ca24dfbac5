import QtQuick 2.12
import QtQuick.Controls 2.12
import "../skin/CSkin.js" as Skin

// One menu entry; an entry that opens a sub-menu shows the arrow.
MenuItem {
    id: root
    implicitWidth: 227
    implicitHeight: 24
    leftPadding: 15
    opacity: enabled ? 1.0 : 0.3
    font.family: "Roboto"
    font.weight: Font.Light
    font.pixelSize: 12
    contentItem: Text {
        text: root.text
        font: root.font
        color: "#FFFFFF"
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideMiddle
        rightPadding: root.subMenu ? 18 : 6
    }
    arrow: Image {
        x: root.width - width - 10
        anchors.verticalCenter: parent.verticalCenter
        visible: root.subMenu !== null
        source: "qrc:/res/navi/triangle_normal.png"
    }
    indicator: Item { width: 0; height: 0 }
    background: Rectangle {
        implicitWidth: 227
        implicitHeight: 24
        radius: 3
        color: root.highlighted ? Skin.menu_bgcolor_hover : "transparent"
    }
}
