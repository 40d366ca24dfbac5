import QtQuick 2.12

// A settings row's label, right-aligned so that it ends at the row's controls.
Text {
    horizontalAlignment: Text.AlignRight
    verticalAlignment: Text.AlignVCenter
    height: 22
    color: "#FFFFFF"
    font.family: "Roboto"
    font.bold: true
    font.pixelSize: 12
    font.letterSpacing: 0.5
}
