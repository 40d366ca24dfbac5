import QtQuick 2.12
import QtQuick.Controls 2.12
import "../skin/CSkin.js" as Skin

// Drop-down list of the older set: shows displayText while nothing is chosen;
// the list is popupHeight high when that is set.
ComboBox {
    id: root
    property int popupHeight: 0
    implicitWidth: 255
    implicitHeight: 22
    font.family: "Roboto"
    font.pixelSize: 12
    background: Rectangle { color: Skin.combox_bgcolor; border.color: Skin.combox_border_color }
    contentItem: Text {
        leftPadding: 10
        rightPadding: 22
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: Skin.combox_txt_color
        font: root.font
        text: root.currentText.length > 0 ? root.currentText : root.displayText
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
        contentItem: Text {
            leftPadding: 10
            verticalAlignment: Text.AlignVCenter
            color: Skin.combox_txt_color
            font: root.font
            text: root.textRole.length > 0 ? model[root.textRole] : modelData
        }
    }
    popup: Popup {
        y: root.height
        width: root.width
        height: root.popupHeight > 0 ? root.popupHeight : contentItem.implicitHeight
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
