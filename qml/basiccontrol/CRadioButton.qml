import QtQuick 2.12
import QtQuick.Controls 2.12
import "../skin/CSkin.js" as Skin

// Radio button row with the check-box pictures.
RadioButton {
    id: root
    implicitWidth: 117
    implicitHeight: 20
    padding: 0
    background: Rectangle { color: root.hovered ? Skin.cb_pop_select_bgcolor : Skin.cb_pop_bgcolor }
    indicator: Image {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        source: root.checked ? Skin.cb_check_img : Skin.cb_uncheck_img
    }
    contentItem: CText {
        leftPadding: 12 + root.indicator.width + 8
        text: root.text
        elide: Text.ElideRight
        color: root.hovered ? Skin.cb_txt_hover_color : Skin.cb_txt_normal_color
    }
}
