import QtQuick 2.12
import QtQuick.Controls 2.12
import qml.singleton 1.0
import "../../component"

// What a photo export takes: how many photos, into which folder and
// subfolder, and the name the first photo is written under in the chosen
// format, with its size.
Item {
    id: root
    readonly property var model: ModelMgr.previewModel()
    property int number: 0
    property string firstName: ""
    property string firstSize: ""

    function count() {
        number = CExport.exportNumber(model)
        firstName = CExport.firstExportName(model, CExportData.exportFormat)
        firstSize = CExport.firstPicSize(model)
    }
    // Which field has the keyboard ("folder", "subfolder" or ""), and give
    // it to one of them (the folder field unless "subfolder" is named).
    function keyboardField() { return folderRow.hasKeyboard ? "folder" : (subfolder.activeFocus ? "subfolder" : "") }
    function takeKeyboard(field) {
        if (field === "subfolder")
            subfolder.forceActiveFocus()
        else
            folderRow.takeKeyboard()
    }

    Component.onCompleted: count()
    // What is counted is what an export started now takes.
    Connections {
        target: root.model
        function onDataChanged() { root.count() }
        function onModelReset() { root.count() }
        function onRowsInserted() { root.count() }
        function onRowsRemoved() { root.count() }
        function onLayoutChanged() { root.count() }
    }
    Connections {
        target: CExportData
        function onExportFormatChanged() { root.count() }
    }
    Connections {
        target: CForwardSignal
        function onSigStartPhotoExport() { CExportData.exportPhotoChildCFolder = subfolder.text }
    }

    Column {
        anchors { left: parent.left; top: parent.top; leftMargin: 30; topMargin: 30 }
        spacing: 22
        Row {
            spacing: 10
            Text { width: 180; text: qsTr("Photos to be exported:"); color: "#A9A9A9"; font.family: "Roboto"; font.pixelSize: 12 }
            Text { objectName: "exportNumber"; text: root.number; color: "#FFFFFF"; font.family: "Roboto"; font.pixelSize: 12 }
        }
        CExportFolderRow {
            id: folderRow
            objectName: "photoFolder"
            title: qsTr("Export to local:")
            folder: CExportData.exportFolder
            onChosen: CExportData.exportFolder = path
        }
        Row {
            spacing: 10
            height: 26
            Text {
                width: 180
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Subfolder:")
                color: "#A9A9A9"
                font.family: "Roboto"
                font.pixelSize: 12
            }
            CBasicCheckBox {
                objectName: "subfolderCheck"
                anchors.verticalCenter: parent.verticalCenter
                checked: CExportData.isSelectd
                onToggled: CExportData.isSelectd = checked
            }
            TextField {
                id: subfolder
                objectName: "subfolderName"
                width: 300
                height: 26
                text: "My Brevanta files"
                color: "#FFFFFF"
                font.family: "Roboto"
                font.pixelSize: 12
                selectByMouse: true
                background: Rectangle { color: "#13161A"; border.color: "#4A4E52" }
            }
        }
        Row {
            spacing: 10
            Text { width: 180; text: qsTr("Filename (with extension):"); color: "#A9A9A9"; font.family: "Roboto"; font.pixelSize: 12 }
            Text { objectName: "firstName"; text: root.firstName; color: "#FFFFFF"; font.family: "Roboto"; font.pixelSize: 12 }
        }
        Row {
            spacing: 10
            Text { width: 180; text: qsTr("Size:"); color: "#A9A9A9"; font.family: "Roboto"; font.pixelSize: 12 }
            Text { objectName: "firstSize"; text: root.firstSize; color: "#FFFFFF"; font.family: "Roboto"; font.pixelSize: 12 }
        }
    }
}
