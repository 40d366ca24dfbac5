import QtQuick 2.12
import QtQuick.Controls 2.12
import "../skin/CSkin.js" as Skin

// Check box with the skin's pictures and text colours.
CheckBox {
    id: root
    implicitWidth: 100
    implicitHeight: 20
    padding: 0
    opacity: enabled ? 1.0 : 0.3

    indicator: Image {
        x: 0
        anchors.verticalCenter: parent.verticalCenter
        source: root.checked ? Skin.cb_check_img : Skin.cb_uncheck_img
    }
    contentItem: CText {
        leftPadding: root.indicator.width + 10
        text: root.text
        elide: Text.ElideRight
        color: root.pressed ? Skin.Cb_txt_press_color
                            : (root.hovered ? Skin.cb_txt_hover_color : Skin.cb_txt_normal_color)
    }
}
