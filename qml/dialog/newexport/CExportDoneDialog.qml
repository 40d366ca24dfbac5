import QtQuick 2.12
import QtQuick.Controls 2.12
import "../../component"

// Says where an export went: the folder, and the video's own name when it
// was a video (saved under a new number when the name was taken), with a
// button that opens the folder in the file manager.
CBasicDialog {
    id: root
    objectName: "exportDoneDialog"
    // What was written: the video file, or the folder the photos went into.
    property string savedPath: ""
    property string message: ""
    width: 460
    height: 222
    background: Rectangle { color: "#1B1F24"; border.color: "#186B39"; border.width: 1 }

    Text {
        objectName: "exportDoneText"
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24 }
        height: 168 - 22 - 24 - 12
        text: root.message
        color: "#D2D2D2"
        wrapMode: Text.WrapAnywhere
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: "Roboto"
        font.pixelSize: 12
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 168 - 22
        spacing: 16
        CBasicHollowButton {
            objectName: "exportOpenFolder"
            width: 120
            height: 24
            state: "green"
            text: qsTr("Open folder")
            onClicked: {
                FuncMgr.showInFolder(root.savedPath)
                root.accept()
            }
        }
        CBasicHollowButton {
            objectName: "exportDoneOk"
            width: 100
            height: 24
            state: "gray"
            text: qsTr("OK")
            onClicked: root.accept()
        }
    }
}
