import QtQuick 2.12
import QtQuick.Controls 2.12
import "../component"

// A titled message with an "OK" button.
CBasicDialog {
    id: root
    property string message: ""
    width: 392
    height: 222
    background: Rectangle { color: "#1B1F24"; border.color: "#186B39"; border.width: 1 }

    Text {
        objectName: "messageText"
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24; bottomMargin: 0 }
        height: 168 - 22 - 24 - 12
        text: root.message
        color: "#D2D2D2"
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: "Roboto"
        font.weight: Font.Light
        font.pixelSize: 12
    }
    CBasicHollowButton {
        objectName: "okButton"
        x: 150
        y: 168 - 22
        width: 100
        height: 24
        state: "green"
        text: qsTr("OK")
        onClicked: root.accept()
    }
}
