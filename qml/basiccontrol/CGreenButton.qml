import QtQuick 2.12
import "../skin/CSkin.js" as Skin

// Outlined green button.
CButton {
    width: 100
    height: 24
    border.width: 1
    border.color: !enabled ? Skin.btn_green_disable_color
                           : (containsPress ? Skin.btn_green_press_color
                                            : (containsMouse ? Skin.btn_green_hover_color : Skin.btn_green_normal_color))
    txtcolor: Skin.txt_green_color
    txthovercolor: Skin.txt_green_hovercolor
}
