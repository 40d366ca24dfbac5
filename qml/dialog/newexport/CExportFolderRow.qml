import QtQuick 2.12
import QtQuick.Dialogs 1.3
import "../../basiccontrol"

// A folder text with a button that opens a folder chooser; the chosen
// folder's path comes back through chosen().
Row {
    id: root
    property string title: ""
    property string folder: ""
    signal chosen(string path)

    spacing: 10
    height: 26
    Text {
        width: 180
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        color: "#A9A9A9"
        font.family: "Roboto"
        font.pixelSize: 12
    }
    Rectangle {
        width: 360
        height: 26
        color: "#13161A"
        border.color: "#4A4E52"
        Text {
            objectName: "folderText"
            anchors { left: parent.left; right: parent.right; leftMargin: 8; rightMargin: 8; verticalCenter: parent.verticalCenter }
            text: root.folder
            elide: Text.ElideMiddle
            color: "#FFFFFF"
            font.family: "Roboto"
            font.pixelSize: 12
        }
    }
    CImageButton {
        anchors.verticalCenter: parent.verticalCenter
        img_normal: "qrc:/res/export/icon_folder.png"
        tipstr: qsTr("Select a folder")
        onClicked: {
            chooser.folder = FuncMgr.fileUrl(root.folder)
            chooser.open()
        }
    }
    FileDialog {
        id: chooser
        title: qsTr("Select a Export Fold")
        selectFolder: true
        onAccepted: root.chosen(FuncMgr.localPath(fileUrl))
    }
}
