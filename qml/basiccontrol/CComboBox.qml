import QtQuick 2.12
import QtQuick.Controls 2.12
import "../skin/CSkin.js" as Skin

// Drop-down list in the skin colours; the list opens below the box.
ComboBox {
    id: root
    implicitWidth: 255
    implicitHeight: 22
    font.family: Skin.font_family
    font.pixelSize: Skin.font_pixelSize

    background: Rectangle {
        color: Skin.combox_bgcolor
        border.color: Skin.combox_border_color
        border.width: 1
    }
    contentItem: CText {
        leftPadding: 10
        rightPadding: 22
        text: root.displayText
        font: root.font
        elide: Text.ElideRight
    }
    indicator: Image {
        x: root.width - width
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        source: "qrc:/res/export/icon_jiantou.png"
    }
    delegate: ItemDelegate {
        id: entry
        width: root.width
        height: 22
        padding: 0
        highlighted: root.highlightedIndex === index
        background: Rectangle {
            color: entry.highlighted ? Skin.combox_select_bgcolor : "transparent"
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 1
                color: Skin.combox_line_color
            }
        }
        contentItem: Item {
            CText {
                anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                text: root.textRole.length > 0 ? model[root.textRole] : modelData
                font: root.font
            }
            CText {
                anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                visible: root.currentIndex === index
                text: "\u221A"
            }
        }
    }
    popup: Popup {
        y: root.height
        width: root.width
        implicitHeight: contentItem.implicitHeight
        padding: 0
        opacity: Skin.combox_opacity
        background: Rectangle { color: Skin.combox_bgcolor; border.color: Skin.combox_border_color }
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: root.popup.visible ? root.delegateModel : null
            currentIndex: root.highlightedIndex
        }
    }
}
