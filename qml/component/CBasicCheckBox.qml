import QtQuick 2.12
import QtQuick.Controls 2.12
import "../skin/CSkin.js" as Skin

// Check box of the older set.
CheckBox {
    id: root
    padding: 0
    implicitHeight: 20
    indicator: Image {
        anchors.verticalCenter: parent.verticalCenter
        source: root.checked ? "qrc:/res/selected.png" : "qrc:/res/no_selected.png"
    }
    contentItem: Text {
        leftPadding: root.indicator.width + 8
        text: root.text
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.family: "Roboto"
        font.pixelSize: 12
        color: root.pressed ? Skin.Cb_txt_press_color
                            : (root.hovered ? Skin.cb_txt_hover_color : Skin.cb_txt_normal_color)
    }
}
