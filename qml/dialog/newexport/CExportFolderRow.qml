import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.3
import "../../basiccontrol"

// A folder field the user types into, with a button that opens a folder
// chooser. Each edit and each chosen folder comes back through chosen(), so
// what the field shows is the folder the export uses.
Row {
    id: root
    property string title: ""
    property string folder: ""
    signal chosen(string path)

    function takeKeyboard() { field.forceActiveFocus() }
    readonly property bool hasKeyboard: field.activeFocus

    // The folder can also change from outside (the chooser, the settings).
    onFolderChanged: if (field.text !== folder) field.text = folder
    Component.onCompleted: field.text = folder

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
    TextField {
        id: field
        objectName: "folderText"
        width: 360
        height: 26
        leftPadding: 8
        rightPadding: 8
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        color: "#FFFFFF"
        selectionColor: "#186B39"
        selectedTextColor: "#FFFFFF"
        font.family: "Roboto"
        font.pixelSize: 12
        selectByMouse: true
        background: Rectangle { color: "#13161A"; border.color: field.activeFocus ? "#1ebd5d" : "#4A4E52" }
        onTextEdited: root.chosen(text)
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
