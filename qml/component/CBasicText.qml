import QtQuick 2.12

// Light text of the older controls, vertically centred in its parent.
Text {
    color: "#D2D2D2"
    font.family: "Roboto"
    font.weight: Font.Light
    font.pixelSize: 12
    font.letterSpacing: 0.5
    wrapMode: Text.WordWrap
    verticalAlignment: Text.AlignVCenter
    y: parent ? (parent.height - height) / 2 : 0
}
