import QtQuick 2.12
import "../skin/CSkin.js" as Skin

// Outlined grey button.
CButton {
    width: 100
    height: 24
    border.width: 1
    border.color: !enabled ? Skin.btn_gray_disable_color
                           : (containsPress ? Skin.btn_gray_press_color
                                            : (containsMouse ? Skin.btn_gray_hover_color : Skin.btn_gray_normal_color))
    txtcolor: Skin.txt_gray_color
    txthovercolor: Skin.txt_normal_color
}
