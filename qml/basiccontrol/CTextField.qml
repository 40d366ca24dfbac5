import QtQuick 2.12
import QtQuick.Controls 2.12
import "../skin/CSkin.js" as Skin

// Text field with a placeholder in the input colours.
TextField {
    id: root
    property int radius: 0
    padding: 10
    selectByMouse: true
    color: Skin.input_txt_color
    placeholderTextColor: Skin.input_phTextColor
    selectionColor: Skin.input_select_bgcolor
    selectedTextColor: Skin.input_select_txtcolor
    font.family: Skin.font_family
    font.pixelSize: Skin.font_pixelSize
    background: Rectangle {
        color: Skin.input_bgcolor
        radius: root.radius
        border.width: 1
        border.color: Skin.input_border_color
    }
}
