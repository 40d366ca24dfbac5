import QtQuick 2.12
import "../skin/CSkin.js" as Skin

// Text in the skin font.
Text {
    color: Skin.txt_normal_color
    font.family: Skin.font_family
    font.pixelSize: Skin.font_normalSize
    font.weight: Font.Light
    font.letterSpacing: Skin.font_letterspac
    verticalAlignment: Text.AlignVCenter
}
