import QtQuick 2.12
import "../skin/CSkin.js" as Skin

// One-line text input in a bordered box.
Rectangle {
    id: root
    property alias text: input.text
    property color bordercolor: Skin.input_border_color
    property int margins: 4
    implicitWidth: 200
    implicitHeight: 24
    color: Skin.input_bgcolor
    border.width: 1
    border.color: bordercolor
    TextInput {
        id: input
        anchors.fill: parent
        anchors.margins: root.margins
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        selectByMouse: true
        color: Skin.input_txt_color
        selectionColor: Skin.input_select_bgcolor
        selectedTextColor: Skin.input_select_txtcolor
        font.family: Skin.font_family
        font.pixelSize: Skin.font_pixelSize
    }
}
